#!/usr/bin/env python3
"""End-to-end test of whole games: rounds of fifty draws, the bonus round, game over and back to the title."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from strawlot_e2e import (ALL_BONUS, CONTINUE_BUTTON, GROUPS, KIND_ROWS, POINT_ROWS, VERDICT_BUTTON, Alike, Fault,  # noqa: E402
                          Strawlot, after_verdict, arguments, bonus_problems, counter_rect, game_over_problems,
                          play_round, red_rows, reported, start_board, step, title_problems, title_screen)

# A round ends the game unless the bonus falls under the round's points or brings a free
# game stick; a game lasting longer than this is a fault, not bad luck (about 1 in 10^5).
MAX_ROUNDS = 10

ROUND_LABEL = (280, 352, 481, 17)
POINTS_LABEL = (280, 320, 481, 17)
EARLIER_LABEL = (280, 336, 481, 17)


def check_bonus_picks(game, round_no):
    """Picks one stick from each choice, in a different order each round, and tries a second
    pick from the first choice; returns the verdict screen."""
    choices = [(3 + round_no) % 10, 10 + round_no % 4]
    if round_no % 2:
        choices.reverse()
    first, second = choices
    first_rows, second_rows = (POINT_ROWS, KIND_ROWS) if first < 10 else (KIND_ROWS, POINT_ROWS)

    game.click_bonus(first)
    s = game.wait_for(lambda s: bonus_problems(s, ALL_BONUS - {first}), f"bonus round after picking bonus stick {first}")
    if len(red_rows(s, first_rows)) != 1 or red_rows(s, second_rows):
        raise Fault(f"after bonus stick {first} the prize lists mark {red_rows(s, range(16))}, not one prize of its list")
    marked = red_rows(s, first_rows)

    # The first choice is made: its other sticks must take no more clicks.
    again = first + 1 if first not in (9, 13) else first - 1
    game.click_bonus(again)
    game.click_bonus(second)
    s = game.wait_for(lambda s: bonus_problems(s, ALL_BONUS - {first, second}, verdict=True),
                      f"verdict after bonus sticks {first} and {second} (bonus stick {again} clicked between)")
    if red_rows(s, first_rows) != marked or len(red_rows(s, second_rows)) != 1:
        raise Fault(f"after both picks the prize lists mark {red_rows(s, range(16))}")
    if red_rows(s, (0, 11)):
        raise Fault("a prize list's heading turned red")
    return s


def main():
    args = arguments(__doc__)
    with reported(), Strawlot(args.binary, args.artefacts, "game") as game:
        expected_title = title_screen(args.assets)
        game.wait_for(lambda s: title_problems(s, expected_title), "title screen at start-up")
        s = start_board(game)
        first_board = {name: s.cut(rect) for name, rect in
                       (("round", ROUND_LABEL), ("points", POINTS_LABEL), ("earlier", EARLIER_LABEL))}

        counters = Alike("the draws-left counter showing")
        verdicts = Alike("the verdict button leading to")
        rounds = Alike("the round number")
        rounds.observe(1, first_board["round"])
        for g in range(5):
            counters.observe(10, s.cut(counter_rect(g)))
        for round_no in range(1, MAX_ROUNDS + 1):
            step(f"round {round_no}: fifty draws, clicks on spent groups do nothing")
            spent = []

            def before(g, n, stick):
                # Clicks on spent groups come first; the draw that follows only shows if they
                # were ignored, since a draw disables every stick until it is acknowledged.
                if n == 0:
                    for h in spent:
                        game.click_stick(GROUPS[h][-1])

            def after(g, n, stick, bar, s):
                counters.observe(9 - n, s.cut(counter_rect(g)))
                if n == 9:
                    spent.append(g)

            s = play_round(game, before, after)
            step(f"round {round_no}: the bonus round, two picks and the verdict")
            s = check_bonus_picks(game, round_no)
            verdict_button = s.cut(VERDICT_BUTTON)
            outcome = after_verdict(game)
            verdicts.observe(outcome, verdict_button)
            if outcome == "game over":
                break
            s = game.grab()
            rounds.observe(round_no + 1, s.cut(ROUND_LABEL))
            if s.cut(POINTS_LABEL) != first_board["points"]:
                raise Fault("the next round does not start from no points")
        else:
            raise Fault(f"the game was not over after {MAX_ROUNDS} rounds")

        step("game over: CONTINUE! leads back to the title screen")
        s = game.wait_for(game_over_problems, "game-over screen")
        game.click(CONTINUE_BUTTON[0] + CONTINUE_BUTTON[2] // 2, CONTINUE_BUTTON[1] + CONTINUE_BUTTON[3] // 2)
        game.wait_for(lambda s: title_problems(s, expected_title), "title screen after CONTINUE!")

        step("a second game starts afresh")
        s = start_board(game)
        for name, rect in (("round", ROUND_LABEL), ("points", POINTS_LABEL), ("earlier", EARLIER_LABEL)):
            if s.cut(rect) != first_board[name]:
                raise Fault(f"the second game does not start with the {name} of the first")
        for g in range(5):
            counters.observe(10, s.cut(counter_rect(g)))
    print("PASSED")


if __name__ == "__main__":
    main()
