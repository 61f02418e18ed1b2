#!/usr/bin/env python3
"""Plays the same whole game with the mouse on two builds of the game and compares every screen to
the pixel: the title, the board, a result, each bonus panel and verdict, and game over. For a change
that must leave every screen as it was:

    tests/e2e/same_screens.py OLD/tests/e2e/scripted_strawlot NEW/tests/e2e/scripted_strawlot

Both run with the scripted chance of scripted_strawlot (every value 0.5), as the themes test plays
them, without a desktop theme. Prints the pixels that differ on each screen; exits 1 if any do.
"""

import argparse
import os
import sys
import tempfile
from types import SimpleNamespace

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from strawlot_e2e import CLIENT_H, CLIENT_W, reported, step  # noqa: E402
from themes_test import play  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("old", help="the game built before the change")
    parser.add_argument("new", help="the game built after it")
    parser.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    parser.add_argument("--artefacts", default=None, help="where to save both pictures of a screen that differs")
    args = parser.parse_args()
    config_home = tempfile.mkdtemp(prefix="strawlot-same-")
    session = {"XDG_CONFIG_HOME": config_home}
    with reported():
        screens = {}
        for which in ("old", "new"):
            step(f"the game, {which}: {getattr(args, which)}")
            build = SimpleNamespace(binary=getattr(args, which), assets=args.assets, artefacts=args.artefacts)
            screens[which], _, _ = play(build, f"same-{which}", session)
        old, new = screens["old"], screens["new"]
        if list(old) != list(new):
            print(f"the games went differently: old {list(old)}, new {list(new)}")
            sys.exit(1)
        differing = 0
        for name, picture in old.items():
            differ = sum(a != b for a, b in zip(picture.px, new[name].px))
            print(f"   {name}: {differ} of {CLIENT_W * CLIENT_H} pixels differ", flush=True)
            if differ:
                differing += 1
                if args.artefacts:
                    for which, p in (("old", picture), ("new", new[name])):
                        p.save(os.path.join(args.artefacts, f"same-{name.replace(' ', '-')}-{which}.png"))
        print(f"{len(old)} screens, {differing} differ")
        sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
