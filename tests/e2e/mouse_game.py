#!/usr/bin/env python3
"""Plays one whole game with the mouse on the game given, as the themes test plays it without a
theme: the title, the board, a result, each round's bonus panel and verdict, game over. With
STRAWLOT_E2E_SCREENS set to a folder every screen it waits for is kept there, for
compare_screens.py to set beside another build's:

    STRAWLOT_E2E_SCREENS=DIR mouse_game.py build/tests/e2e/scripted_strawlot
"""

import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from strawlot_e2e import reported, step  # noqa: E402
from themes_test import play  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary", help="scripted_strawlot of the build to play")
    parser.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    parser.add_argument("--artefacts", default=None, help="where to save the last screen of a failed game")
    args = parser.parse_args()
    with reported():
        screens, _, _ = play(args, "mouse", {"XDG_CONFIG_HOME": tempfile.mkdtemp(prefix="strawlot-mouse-")})
        step(f"played: {', '.join(screens)}")


if __name__ == "__main__":
    main()
