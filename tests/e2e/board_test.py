#!/usr/bin/env python3
"""End-to-end test of the title screen, the board and single draws, played with the mouse and F1."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from strawlot_e2e import (ALL_STICKS, GROUPS, MESSAGE, Alike, Fault, Strawlot, acknowledge, arguments,  # noqa: E402
                          board_problems, counter_rect, draw, group_of, reported, start_board, step,
                          title_problems, title_screen)

# Every stick once, hopping between groups so no two draws in a row share one.
ORDER = (0, 5, 9, 12, 14, 1, 6, 10, 13, 15, 2, 7, 11, 3, 8, 4)


def caption_key(bar, group):
    # A MIDDLE stick scores nothing whatever its group, and says so in the same words.
    return (bar,) if bar == "MIDDLE" else (bar, group)


def main():
    args = arguments(__doc__)
    with reported(), Strawlot(args.binary, args.artefacts, "board") as game:
        step("start-up shows the title screen")
        expected_title = title_screen(args.assets)
        game.wait_for(lambda s: title_problems(s, expected_title), "title screen at start-up")

        step("F1 lays out the board")
        s = start_board(game)
        fresh_counters = [s.cut(counter_rect(g)) for g in range(5)]
        draw_message = s.cut(MESSAGE)
        if len(set(fresh_counters)) != 1:
            raise Fault("the five groups do not start with the same number of draws")

        counters = Alike("the draws-left counter showing")
        for g in range(5):
            counters.observe(10, fresh_counters[g])
        captions = Alike("the result caption of")
        left = [10] * 5
        step("each stick in turn: it goes, one drawn stick shows, the board ignores clicks, the drawn stick brings it back")
        for k, stick in enumerate(ORDER):
            g = group_of(stick)
            before = [s.cut(counter_rect(h)) for h in range(5)]
            bar, s = draw(game, stick)
            left[g] -= 1
            after = [s.cut(counter_rect(h)) for h in range(5)]
            counters.observe(left[g], after[g])
            for h in range(5):
                if h != g and after[h] != before[h]:
                    raise Fault(f"a draw from group {g} changed the counter of group {h}")
            if s.cut(MESSAGE) == draw_message:
                raise Fault(f"the {bar} result of stick {stick} left the message unchanged")
            captions.observe(caption_key(bar, g), s.cut(MESSAGE))

            # While the drawn stick shows, a click on another group's stick must not draw.
            other = GROUPS[(g + 1 + k % 4) % 5][0]
            game.click_stick(other)
            s = acknowledge(game, bar)
            if s.cut(counter_rect(group_of(other))) != after[group_of(other)]:
                raise Fault(f"stick {other} drew while the {bar} result of stick {stick} was showing")
            if s.cut(counter_rect(g)) != after[g]:
                raise Fault(f"the counter of group {g} changed when the drawn stick was clicked")
            if s.cut(MESSAGE) != draw_message:
                raise Fault("the board came back without asking for the next draw")

        step("F1 while a result shows starts a new game")
        bar, s = draw(game, 3)
        game.key("F1")
        s = game.wait_for(lambda s: board_problems(s, ALL_STICKS), "fresh board after F1 on a result")
        if [s.cut(counter_rect(g)) for g in range(5)] != fresh_counters:
            raise Fault("a new game does not give every group its draws back")
        if s.cut(MESSAGE) != draw_message:
            raise Fault("a new game does not ask for a draw")
    print("PASSED")


if __name__ == "__main__":
    main()
