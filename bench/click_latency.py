#!/usr/bin/python3
"""A click's answer: the result on screen against a trivial Qt window, its first beep against a kept stream.

Usage: click_latency.py --game STRAWLOT --floor CLICK_WINDOW --server {pulseaudio,pipewire} [--results N]

The game runs under an Xvfb of its own (as in the end-to-end tests) beside `click_window`, a
window that repaints in another colour at each click, and plays to a private sound server's null
sink; a second null sink takes the reference tone. Each result is measured in four parts, the
two of each pair one right after the other so that both see the same load:

- click to photon: a click on a stick through XTest, stamped when it is flushed to the server; the
  photon is the first DAMAGE report of the game's window after it (the result's repaint). Then the
  same click on the trivial window, and its first DAMAGE report.
- click to first beep: from the same click, the first sample of the run at the game's sink; then
  a 70 ms beep written to `pacat`, connected to the reference sink since the start (what a stream
  kept ready gives), and its first sample there. Both sinks' monitors are recorded by `parec` in
  small fragments, each stamped as it arrives; a sample's time is its fragment's stamp less the
  samples after it, the same reckoning for both.

Printed: for each measure the game's and the reference's medians, and the paired differences
(game minus reference, result by result) at the median and the 90th percentile, by run length
too. Each run is left to finish before the next click, so a first beep is never one of a run
being replaced.
"""

import argparse
import array
import math
import os
import select
import statistics
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "sound"))
from strawlot_e2e import ALL_STICKS, GROUPS, STICK_LEFTS, STICK_TOP, STICK_H, Fault, Strawlot, \
    board_problems, which_bar  # noqa: E402
from sound_servers import SERVERS, SINK, Unavailable, _die_with_parent  # noqa: E402

from Xlib import X  # noqa: E402
from Xlib.ext import damage, xtest  # noqa: E402

RATE = 48000
LOUD = 0.05
REFERENCE_SINK = "strawlot_reference"
WAIT = 30


class Monitor:
    """parec on a sink's monitor; every fragment stamped with the moment it was read."""

    def __init__(self, server, sink):
        self.proc = subprocess.Popen(["parec", f"--device={sink}.monitor", "--format=float32le", "--channels=1",
                                      f"--rate={RATE}", "--latency-msec=5", "--raw"],
                                     env=server.client_env(server.daemon_env()), stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        self.samples = array.array("f")
        self.stamps = []  # (time read, samples so far)
        self.lock = threading.Lock()
        self.pending = b""
        threading.Thread(target=self._read, daemon=True).start()
        self.wait(lambda: len(self.samples) > RATE // 10, "recording")

    def _read(self):
        fd = self.proc.stdout.fileno()
        while True:
            data = os.read(fd, 65536)
            t = time.monotonic()
            if not data:
                return
            data = self.pending + data
            whole = len(data) // 4 * 4
            self.pending = data[whole:]
            with self.lock:
                self.samples.frombytes(data[:whole])
                self.stamps.append((t, len(self.samples)))

    def wait(self, condition, what, timeout=WAIT):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise Fault(f"no {what} within {timeout} s")
            time.sleep(0.002)

    def mark(self):
        with self.lock:
            return len(self.samples)

    def _time_of(self, index):
        with self.lock:
            for t, end in self.stamps:
                if end > index:
                    return t - (end - 1 - index) / RATE
        return None

    def onset(self, start, timeout=WAIT):
        """The time of the first loud sample at or after index `start`."""
        deadline = time.monotonic() + timeout
        i = start
        while time.monotonic() < deadline:
            with self.lock:
                n = len(self.samples)
                while i < n and abs(self.samples[i]) < LOUD:
                    i += 1
            if i < n:
                return self._time_of(i)
            time.sleep(0.001)
        raise Fault(f"nothing sounded within {timeout} s")

    def quiet_for(self, seconds):
        """Waits until the last `seconds` of the recording are silent."""
        span = int(seconds * RATE)

        def quiet():
            with self.lock:
                tail = self.samples[-span:]
            return len(tail) == span and max(map(abs, tail)) < LOUD
        self.wait(quiet, f"{seconds} s of quiet", WAIT + 5)

    def stop(self):
        self.proc.kill()
        self.proc.wait()


def tone(ms):
    """The game's beep as the reference plays it: 880 Hz with a little third harmonic, 5 ms ramps."""
    n, ramp = RATE * ms // 1000, RATE * 5 // 1000
    out = array.array("h")
    for i in range(n):
        edge = min(i, n - 1 - i)
        gain = 1.0 if edge >= ramp else 0.5 - 0.5 * math.cos(math.pi * edge / ramp)
        phase = 2 * math.pi * 880 * i / RATE
        out.append(int(32767 * 0.4 * gain * (math.sin(phase) + 0.25 * math.sin(3 * phase))))
    return out.tobytes()


class Bench:
    def __init__(self, game, floor, server):
        self.game, self.server = game, server
        self.dpy = game.dpy
        self.dpy.damage_query_version()
        self.damage_notify = self.dpy.query_extension("DAMAGE").first_event + damage.DamageNotifyCode
        self.floor = subprocess.Popen([floor], env=game.env(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        self.floor_window = self._find("CLICK")
        g = self.floor_window.get_geometry()
        origin = game.root.translate_coords(self.floor_window, 0, 0)
        self.floor_point = (origin.x + g.width // 2, origin.y + g.height // 2)
        self.watch = {w.id: w.damage_create(damage.DamageReportRawRectangles)
                      for w in (game.window, self.floor_window)}
        self.dpy.sync()
        self.pacat = subprocess.Popen(["pacat", "--playback", f"--device={REFERENCE_SINK}", "--raw",
                                       "--format=s16le", f"--rate={RATE}", "--channels=1", "--latency-msec=20"],
                                      env=server.client_env(server.daemon_env()), stdin=subprocess.PIPE,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                      preexec_fn=_die_with_parent)
        self.tone = tone(70)

    def _find(self, title):
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            for w in self.game.root.query_tree().children:
                try:
                    if w.get_wm_name() == title and w.get_attributes().map_state == X.IsViewable:
                        return w
                except Exception:
                    continue
            time.sleep(0.01)
        raise Fault(f"no {title} window")

    def click(self, x, y, window):
        """Clicks at screen (x, y); returns the moment the click left and that of the window's next repaint."""
        xtest.fake_input(self.dpy, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.dpy, X.ButtonPress, 1)
        self.dpy.sync()
        while self.dpy.pending_events():
            self.dpy.next_event()
        xtest.fake_input(self.dpy, X.ButtonRelease, 1)
        self.dpy.flush()
        sent = time.monotonic()
        deadline = sent + WAIT
        while time.monotonic() < deadline:
            while self.dpy.pending_events():
                e = self.dpy.next_event()
                if e.type == self.damage_notify and e.damage == self.watch[window.id]:
                    return sent, time.monotonic()
            select.select([self.dpy.fileno()], [], [], 0.05)
        raise Fault("no repaint after a click")

    def reference_beep(self, monitor):
        start = monitor.mark()
        self.pacat.stdin.write(self.tone)
        self.pacat.stdin.flush()
        sent = time.monotonic()
        return monitor.onset(start) - sent

    def stop(self):
        for p in (self.pacat, self.floor):
            p.kill()
            p.wait()


def percentile(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(round(p / 100 * (len(s) - 1))))]


def summary(name, game, reference):
    d = [(a - b) * 1000 for a, b in zip(game, reference)]
    g = [v * 1000 for v in game]
    r = [v * 1000 for v in reference]
    return (f"| {name} | {statistics.median(g):.1f} ms | {statistics.median(r):.1f} ms | "
            f"{statistics.median(d):.1f} ms | {percentile(d, 90):.1f} ms | {len(d)} |")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game", required=True)
    p.add_argument("--floor", required=True)
    p.add_argument("--server", choices=sorted(SERVERS), required=True)
    p.add_argument("--results", type=int, default=96)
    p.add_argument("--each", action="store_true", help="also print every result's figures")
    args = p.parse_args()
    try:
        server = SERVERS[args.server]()
        server.__enter__()
    except Unavailable as e:
        sys.exit(f"{args.server} unavailable: {e}")
    try:
        if server.pactl("load-module", "module-null-sink", f"sink_name={REFERENCE_SINK}") is None:
            sys.exit("no reference sink")
        game_sink, reference_sink = Monitor(server, SINK), Monitor(server, REFERENCE_SINK)

        def environment(display):
            env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "PULSE_", "XDG_"))}
            env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=server.runtime,
                       HOME=server.home, LANG="C.UTF-8")
            return server.client_env(env)

        with Strawlot(os.path.abspath(args.game), None, "bench-click", environment=environment) as game:
            bench = Bench(game, os.path.abspath(args.floor), server)
            game.open_menu(WAIT)
            game.click_menu_item(0)
            game.wait_for(board_problems, "board after Start")
            rows = []  # (class, photon game, photon floor, beep game, beep reference)
            left, drawn = [10] * len(GROUPS), 0
            ox, oy = game.origin[0], game.origin[1] + game.menu_bar_height
            while len(rows) < args.results:
                if sum(left) <= 1:
                    game.open_menu(WAIT)
                    game.click_menu_item(0)
                    game.wait_for(lambda s: board_problems(s, ALL_STICKS), "fresh board after Start")
                    left = [10] * len(GROUPS)
                g = drawn % len(GROUPS)
                if left[g] == 0:
                    g = max(range(len(GROUPS)), key=lambda k: left[k])
                stick = GROUPS[g][(10 - left[g]) % len(GROUPS[g])]
                left[g] -= 1
                drawn += 1
                game_sink.quiet_for(0.3)
                reference_sink.quiet_for(0.3)
                # Which of a pair goes first alternates.
                first_floor = len(rows) % 2 == 0
                if first_floor:
                    sent, shown = bench.click(*bench.floor_point, bench.floor_window)
                    floor_photon = shown - sent
                mark = game_sink.mark()
                sent, shown = bench.click(ox + STICK_LEFTS[stick] + 4, oy + STICK_TOP + STICK_H // 2, game.window)
                game_photon = shown - sent
                game_beep = game_sink.onset(mark) - sent
                if not first_floor:
                    sent, shown = bench.click(*bench.floor_point, bench.floor_window)
                    floor_photon = shown - sent
                reference = bench.reference_beep(reference_sink)
                bar = which_bar(game.wait_for(lambda s: [] if which_bar(s) else ["no drawn stick"], "result"))
                rows.append((bar, game_photon, floor_photon, game_beep, reference))
                game_sink.quiet_for(0.3)
                game.click_bar(bar)
                game.wait_for(board_problems, "board after acknowledging")
            bench.stop()
        game_sink.stop()
        reference_sink.stop()
    finally:
        server.stop()

    if args.each:
        for r in rows:
            print(f"{r[0]:6} photon {r[1] * 1000:6.1f} floor {r[2] * 1000:6.1f}  beep {r[3] * 1000:6.1f} "
                  f"reference {r[4] * 1000:6.1f}")
    print(f"{len(rows)} results through {args.server}")
    print("| measure | game (median) | reference (median) | paired difference, median | 90th percentile | results |")
    print("| --- | ---: | ---: | ---: | ---: | ---: |")
    print(summary("click to photon, against the trivial window", [r[1] for r in rows], [r[2] for r in rows]))
    print(summary("click to first beep, against the kept stream", [r[3] for r in rows], [r[4] for r in rows]))
    for bar in ("SHORT", "MIDDLE", "LONG", "XL"):
        part = [r for r in rows if r[0] == bar]
        if part:
            print(summary(f"click to photon, {bar}", [r[1] for r in part], [r[2] for r in part]))
            print(summary(f"click to first beep, {bar}", [r[3] for r in part], [r[4] for r in part]))


if __name__ == "__main__":
    main()
