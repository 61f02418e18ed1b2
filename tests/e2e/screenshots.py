#!/usr/bin/env python3
"""Takes the README's screenshots of the game's client area into docs/, playing a game with the test harness."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from strawlot_e2e import (STICK_LEFTS, STICK_TOP, WHITE, Fault, Strawlot, acknowledge, after_verdict,  # noqa: E402
                          arguments, draw, game_over_problems, play_round, reported, settle_bonus, start_board, step,
                          title_problems, title_screen, which_bar)

MAX_ROUNDS = 10


def main():
    args = arguments(__doc__, lambda p: p.add_argument(
        "--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs")))
    os.makedirs(args.out, exist_ok=True)

    def save(screen, name):
        path = os.path.join(args.out, name)
        screen.save(path)
        step(f"saved {os.path.normpath(path)}")

    with reported(), Strawlot(args.binary, args.artefacts, "screenshots") as game:
        expected_title = title_screen(args.assets)
        save(game.wait_for(lambda s: title_problems(s, expected_title), "title screen"), "title.png")
        save(start_board(game), "board.png")
        # A few draws first, so that the counters show a game under way.
        for stick in (0, 6, 10, 3):
            acknowledge(game, draw(game, stick)[0])
        save(draw(game, 13)[1], "result.png")
        # Space acknowledges the draw, and the focus frame shows around the stick drawn.
        game.key("space")
        frame = (STICK_LEFTS[13] - 4, STICK_TOP - 13, 17, 66)
        save(game.wait_for(lambda s: [] if which_bar(s) is None and s.count(frame, WHITE) else ["no focus frame"],
                           "the focus frame after Space"), "keyboard.png")
        game.click(400, 430)  # nowhere: the frame goes, as at any click
        start_board(game)
        for _ in range(MAX_ROUNDS):
            play_round(game)
            save(settle_bonus(game, 4, 13), "bonus.png")
            if after_verdict(game) == "game over":
                break
        else:
            raise Fault(f"the game was not over after {MAX_ROUNDS} rounds")
        save(game.wait_for(game_over_problems, "game-over screen"), "game-over.png")


if __name__ == "__main__":
    main()
