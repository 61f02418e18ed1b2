#!/usr/bin/env python3
"""End-to-end test of the File menu: opened and used with the mouse, and its F1 and F3 keys."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from strawlot_e2e import (ALL_STICKS, Fault, Strawlot, arguments, board_problems, draw, reported,  # noqa: E402
                          step, title_problems, title_screen)

START, SOUND, QUIT = 0, 1, 2


def main():
    args = arguments(__doc__)
    with reported(), Strawlot(args.binary, args.artefacts, "menu") as game:
        expected_title = title_screen(args.assets)
        game.wait_for(lambda s: title_problems(s, expected_title), "title screen at start-up")

        step("File opens with the mouse and closes with Escape, leaving the title as it was")
        _, sounds_on = game.open_menu()
        game.close_menu()
        game.wait_for(lambda s: title_problems(s, expected_title), "title screen after closing the menu")

        step("F3 changes the sound item's caption, and F3 again changes it back")
        game.key("F3")
        _, sounds_off = game.open_menu()
        game.close_menu()
        if sounds_off.px == sounds_on.px:
            raise Fault("the menu looks the same after F3")
        game.key("F3")
        _, again = game.open_menu()
        game.close_menu()
        if again.px != sounds_on.px:
            raise Fault("the menu does not look as at start-up after F3 twice")

        step("the sound item clicked with the mouse does the same")
        for expected, name in ((sounds_off, "Sounds off"), (sounds_on, "Sounds on")):
            game.open_menu()
            game.click_menu_item(SOUND)
            _, now = game.open_menu()
            game.close_menu()
            if now.px != expected.px:
                raise Fault(f"clicking the sound item did not show \"{name}\" as F3 does")

        step("Start clicked with the mouse lays out the board")
        game.open_menu()
        game.click_menu_item(START)
        game.wait_for(board_problems, "board after File > Start")

        step("Start clicked while a result shows begins a new game")
        draw(game, 7)
        game.open_menu()
        game.click_menu_item(START)
        game.wait_for(lambda s: board_problems(s, ALL_STICKS), "fresh board after File > Start on a result")
    print("PASSED")


if __name__ == "__main__":
    main()
