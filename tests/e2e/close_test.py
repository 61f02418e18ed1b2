#!/usr/bin/env python3
"""End-to-end test that closing the window by its frame, or File > Quit, ends the game cleanly in a given phase."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from strawlot_e2e import (Fault, Strawlot, after_verdict, arguments, draw, game_over_problems,  # noqa: E402
                          play_round, reported, settle_bonus, start_board, step, title_problems, title_screen)

MAX_ROUNDS = 10


def to_bonus(game):
    start_board(game)
    play_round(game)


def to_game_over(game):
    start_board(game)
    for _ in range(MAX_ROUNDS):
        play_round(game)
        settle_bonus(game, 2, 12)
        if after_verdict(game) == "game over":
            return game.wait_for(game_over_problems, "game-over screen")
    raise Fault(f"the game was not over after {MAX_ROUNDS} rounds")


PHASES = {
    "title": lambda game: None,
    "board": start_board,
    "result": lambda game: (start_board(game), draw(game, 10)),
    "bonus": to_bonus,
    "gameover": to_game_over,
}


def main():
    args = arguments(__doc__, lambda p: (p.add_argument("phase", choices=sorted(PHASES)),
                                         p.add_argument("how", choices=("frame", "quit"))))
    with reported(), Strawlot(args.binary, args.artefacts, f"close-{args.phase}-{args.how}") as game:
        expected_title = title_screen(args.assets)
        game.wait_for(lambda s: title_problems(s, expected_title), "title screen at start-up")
        step(f"reach the {args.phase} phase")
        PHASES[args.phase](game)
        step(f"close by {'the frame' if args.how == 'frame' else 'File > Quit'}")
        if args.how == "frame":
            game.close_by_frame()
        else:
            game.open_menu()
            game.click_menu_item(2)
        status = game.exit_status()
        if status != 0:
            raise Fault(f"the game ended with status {status}")
    print("PASSED")


if __name__ == "__main__":
    main()
