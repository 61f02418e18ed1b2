#!/usr/bin/python3
"""A long evening of results on the real window, heard at a private sound server's null sink.

Usage: window_playback.py STRAWLOT_BINARY --server {pulseaudio,pipewire} [--results N] [--plan P]
                          [--restart-every SECONDS]

The game runs under an Xvfb of its own and is played with real mouse clicks (xdotool): draw,
acknowledge, draw... Its sound goes to a private server (PulseAudio, or PipeWire's PulseAudio
service) whose null sink is recorded from its monitor. The mixed plan leaves most runs to finish,
replaces some with the next draw, switches the sounds off (F3) in the middle of a run and on again,
and chooses "Start" from the menu while a run sounds. From the recording:

- every run left to finish holds exactly its class's number of bursts (4, 9, 14 or 19); a run that
  replaced others holds at least its own and at most its own plus theirs;
- nothing sounds after the sounds are switched off or a game is started, until the next run;
- a result drawn with the sounds off is silent.

It judges counts and order of bursts, never their milliseconds: it waits for what it listens for,
with generous limits, so it passes on a busy machine. The game must print nothing on its standard
error. A server that cannot be started skips the test (status 77), and fails it where CI is set.

The long-session check of the README is this script with `--plan whole --results 200` (or more:
an hour of play is about 1200 results), every run left to finish; it prints the count per class and
the game's resident memory after the first result and after the last. With `--restart-every S` the
server is ended and started again in the middle of a run once S seconds have passed since the last
restart: that run is cut, and every run after it must again be heard whole.
"""

import collections
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from strawlot_e2e import (ALL_STICKS, GROUPS, Fault, Strawlot, arguments, board_problems, draw,  # noqa: E402
                          reported, step)
from sound_servers import SERVERS, Recording, Unavailable, ms  # noqa: E402

import time  # noqa: E402

BEEPS = {"SHORT": 4, "MIDDLE": 9, "LONG": 14, "XL": 19}
# One entry per result; "start" and the results after it begin a fresh game, so no round runs out.
MIXED = ("finish", "finish", "replace", "finish", "off", "finish", "replace", "replace", "finish",
         "finish", "start", "finish")
WAIT = 30          # seconds anything awaited may take
QUIET = 200        # envelope steps (2 ms) of silence that end a run: four of its gaps
SETTLE = 150       # after a stop, what was already on its way out may still sound for this long
SKIP = 77


def wait_until(what, condition, game, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while not condition():
        if game.app.poll() is not None:
            raise Fault(f"the game exited with status {game.app.returncode} while waiting for {what}")
        if time.monotonic() > deadline:
            raise Fault(f"no {what} within {timeout} s")
        time.sleep(0.02)


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))


class Session:
    def __init__(self, game, rec, server):
        self.game, self.rec, self.server = game, rec, server
        self.left = [10] * len(GROUPS)
        self.drawn = 0
        self.groups = []      # chains of runs: replaced ones, then one left to finish
        self.chain = []
        self.silences = []    # (from, to, why): nothing may sound in between
        self.stopped = []     # (run, to): a run cut by a stop, heard only in part
        self.cut = []         # (run, bursts heard): runs cut by a restart of the server
        self.tally = collections.Counter()

    def new_game(self):
        """Start from the menu, with the mouse, while nothing sounds."""
        self.game.open_menu(WAIT)
        self.game.click_menu_item(0)
        self.game.wait_for(lambda s: board_problems(s, ALL_STICKS), "fresh board after Start")
        self.left = [10] * len(GROUPS)

    def next_stick(self):
        # The fiftieth draw would open the bonus round: a long session starts a new game first.
        if sum(self.left) <= 1:
            self.new_game()
        g = self.drawn % len(GROUPS)
        if self.left[g] == 0:
            g = max(range(len(GROUPS)), key=lambda k: self.left[k])
        stick = GROUPS[g][(10 - self.left[g]) % len(GROUPS[g])]
        self.left[g] -= 1
        self.drawn += 1
        return stick

    def draw(self):
        stick = self.next_stick()
        mark = self.rec.now()
        bar, _ = draw(self.game, stick)
        return {"class": bar, "beeps": BEEPS[bar], "mark": mark, "stick": stick, "number": self.drawn}

    def acknowledge(self, run):
        self.game.click_bar(run["class"])
        self.game.wait_for(board_problems, f"board after clicking the {run['class']} drawn stick")

    def heard_since(self, mark):
        return len(self.rec.bursts(mark))

    def first_burst(self, run):
        wait_until(f"first beep of the {run['class']} run", lambda: self.heard_since(run["mark"]) >= 1, self.game)

    def stop_mark(self, run, why):
        stop = self.rec.now()
        self.stopped.append((run, stop))
        self.silence_from = (stop + SETTLE, why)

    def close_silence(self):
        if getattr(self, "silence_from", None):
            start, why = self.silence_from
            self.silences.append((start, self.rec.now(), why))
            self.silence_from = None

    def result(self, kind):
        self.close_silence()
        run = self.draw()
        self.tally[run["class"]] += 1
        if kind == "finish":
            self.chain.append(run)
            total = sum(r["beeps"] for r in self.chain)
            wait_until(f"whole {run['class']} run and a pause after it",
                       lambda: self.heard_since(self.chain[0]["mark"]) >= run["beeps"]
                       and self.rec.quiet_since() >= QUIET, self.game, WAIT + total * 0.2)
            run["end"] = self.rec.now()
            self.groups.append(self.chain)
            self.chain = []
            self.acknowledge(run)
        elif kind == "replace":
            # Heard in part, then the next draw replaces it.
            self.first_burst(run)
            self.chain.append(run)
            self.acknowledge(run)
        elif kind == "off":
            self.first_burst(run)
            self.game.key("F3")
            self.stop_mark(run, "after the sounds were switched off")
            self.acknowledge(run)
            quiet = self.draw()  # with the sounds off
            self.tally["silent"] += 1
            wait_until("a second of silence", lambda: self.rec.quiet_since() >= 500, self.game)
            self.acknowledge(quiet)
            self.game.key("F3")
        elif kind == "start":
            self.first_burst(run)
            self.game.open_menu(WAIT)
            self.game.click_menu_item(0)  # Start
            self.stop_mark(run, "after Start")
            self.game.wait_for(lambda s: board_problems(s, ALL_STICKS), "fresh board after Start")
            wait_until("a second of silence", lambda: self.rec.quiet_since() >= 500, self.game)
            self.left = [10] * len(GROUPS)
        elif kind == "restart":
            # The server goes away in the middle of the run and is back before the next draw.
            self.first_burst(run)
            self.server.restart()
            self.cut.append((run, self.heard_since(run["mark"])))
            self.rec.resume(self.server)
            self.acknowledge(run)
        else:
            raise ValueError(kind)

    def finish(self):
        self.close_silence()
        if self.chain:
            raise Fault("the plan ended on a run that was never left to finish")

    def describe(self, start, end):
        """The bursts in [start, end) as start+length in ms from `start`, for a failure message."""
        return " ".join(f"{ms(a - start)}+{ms(b - a + 1)}" for a, b in self.rec.bursts(start, end))

    def judge(self):
        problems, whole = [], 0
        for chain in self.groups:
            last = chain[-1]
            heard = len(self.rec.bursts(chain[0]["mark"], last["end"]))
            if len(chain) == 1:
                whole += heard == last["beeps"]
                if heard != last["beeps"]:
                    problems.append(f"the {last['class']} run of result {last['number']}, left to finish, held "
                                    f"{heard} bursts, not {last['beeps']}: " + self.describe(chain[0]["mark"], last["end"]))
            else:
                cut = sum(r["beeps"] for r in chain[:-1])
                names = "+".join(r["class"] for r in chain)
                if not last["beeps"] <= heard <= last["beeps"] + cut:
                    problems.append(f"runs {names} of results {chain[0]['number']} to {last['number']}, the last "
                                    f"left to finish, held {heard} bursts: not between {last['beeps']} and "
                                    f"{last['beeps'] + cut}: " + self.describe(chain[0]["mark"], last["end"]))
        for run, stop in self.stopped:
            heard = len(self.rec.bursts(run["mark"], stop + SETTLE))
            if heard >= run["beeps"]:
                problems.append(f"a {run['class']} run stopped in its middle sounded whole ({heard} bursts)")
        for start, end, why in self.silences:
            late = self.rec.bursts(start, end)
            if late:
                problems.append(f"{len(late)} bursts sounded {why}, the first {ms(late[0][0] - start)} ms "
                                f"after the stop had settled")
        return problems, whole


def main():
    args = arguments(__doc__, lambda p: (
        p.add_argument("--server", choices=sorted(SERVERS), required=True),
        p.add_argument("--results", type=int, default=36),
        p.add_argument("--plan", choices=("mixed", "whole"), default="mixed"),
        p.add_argument("--restart-every", type=float, default=None, metavar="SECONDS")))
    plan = MIXED if args.plan == "mixed" else ("finish",)
    try:
        server = SERVERS[args.server]()
        server.__enter__()
    except Unavailable as e:
        print(f"{args.server} unavailable: {e}", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") else SKIP)
    try:
        with reported():
            rec = Recording(server)

            def environment(display):
                env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "PULSE_", "XDG_"))}
                env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=server.runtime,
                           HOME=server.home, LANG="C.UTF-8")
                return server.client_env(env)

            with Strawlot(os.path.abspath(args.binary), args.artefacts, f"sound-{args.server}",
                          environment=environment) as game:
                step(f"{args.results} results through {args.server}, plan {args.plan}")
                game.open_menu(WAIT)
                game.click_menu_item(0)  # Start, with the mouse
                game.wait_for(board_problems, "board after Start")
                session = Session(game, rec, server)
                kinds = [plan[i % len(plan)] for i in range(args.results)]
                if kinds[-1] != "finish":
                    kinds.append("finish")
                restarted = time.monotonic()
                for i, kind in enumerate(kinds):
                    if (args.restart_every and time.monotonic() - restarted >= args.restart_every
                            and not session.chain and i + 1 < len(kinds)):
                        kind, restarted = "restart", time.monotonic()
                        step(f"result {i + 1}: the server restarted in the middle of its run")
                    session.result(kind)
                    if i == 0:
                        first_kib = resident_kib(game.app.pid)
                    if (i + 1) % 50 == 0:
                        step(f"{i + 1} results, resident memory {resident_kib(game.app.pid)} KiB")
                last_kib = resident_kib(game.app.pid)
                session.finish()
                problems, whole = session.judge()
                with open(os.path.join(game.tmp, "game.log"), errors="replace") as f:
                    said = f.read()
                if said:
                    problems.append("the game printed: " + said[:2000])
            rec.stop()
            t = session.tally
            print(f"{sum(v for k, v in t.items() if k != 'silent')} results with sound and {t['silent']} silent: "
                  + ", ".join(f"{t[c]} {c}" for c in BEEPS))
            print(f"{len(session.groups)} runs left to finish, {whole} of them alone and whole; "
                  f"{sum(len(c) - 1 for c in session.groups)} replaced by the next draw; "
                  f"{len(session.stopped)} stopped by F3 or Start; {len(session.cut)} cut by a restart of the server"
                  + "".join(f", result {r['number']} ({r['class']}) after {heard} of its {r['beeps']} beeps"
                            for r, heard in session.cut))
            print(f"the game's resident memory: {first_kib} KiB after the first result, {last_kib} KiB after the last")
            if problems:
                raise Fault("what was heard:\n  " + "\n  ".join(problems))
            print("PASS")
    finally:
        server.stop()


if __name__ == "__main__":
    main()
