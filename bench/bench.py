#!/usr/bin/env python3
"""Strawlot's benchmark: start-up, memory and idle CPU side by side with a bare Qt window, and callgrind counts of play."""

import argparse
import ctypes
import glob
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from array import array

try:
    from Xlib import X, display
    from Xlib.ext import damage
    from Xlib.protocol import event as xevent
except ImportError:
    sys.exit("python3-xlib is missing: install the Debian package python3-xlib")

CLIENT_W, CLIENT_H = 800, 450


def _die_with_parent():
    # An interrupted benchmark must not leave its X server or a window behind.
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, 9)  # PR_SET_PDEATHSIG, SIGKILL


class Bench:
    def __init__(self, build):
        self.build = os.path.abspath(build)
        self.programs = {
            "strawlot": [os.path.join(self.build, "strawlot", "app", "strawlot")],
            "bare": [os.path.join(self.build, "bare_window")],
            "bare+1ms timer": [os.path.join(self.build, "bare_window"), "--timer"],
            "bare+multimedia": [os.path.join(self.build, "bare_window_multimedia")],
            "bare+pictures": [os.path.join(self.build, "bare_window_pictures")],
            "bare+fonts": [os.path.join(self.build, "bare_window_fonts")],
        }
        # Built only where Qt Multimedia is installed.
        if not os.access(self.programs["bare+multimedia"][0], os.X_OK):
            del self.programs["bare+multimedia"]
        for name, cmd in self.programs.items():
            if not os.access(cmd[0], os.X_OK):
                sys.exit(f"{cmd[0]} is missing: build the benchmark first (bench/run.sh does)")
        self.tmp = tempfile.mkdtemp(prefix="strawlot-bench-")
        with open(os.path.join(self.tmp, "pulse-client.conf"), "w") as f:
            f.write("autospawn = no\n")

    def __enter__(self):
        r, w = os.pipe()
        # A black root: a window shows black until its program paints it, and no Qt window is black.
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x800x24", "-br",
                                      "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     preexec_fn=_die_with_parent)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            if not select.select([r], [], [], 30)[0]:
                sys.exit("Xvfb did not start")
            number += os.read(r, 16)
        os.close(r)
        self.display_name = ":" + number.decode().strip()
        self.dpy = display.Display(self.display_name)
        self.root = self.dpy.screen().root
        if not self.dpy.has_extension("DAMAGE"):
            sys.exit("the X server lacks the DAMAGE extension")
        self.dpy.damage_query_version()
        # python-xlib registers its own copy of the event class, so events are told by their code.
        self.damage_notify = self.dpy.query_extension("DAMAGE").first_event + damage.DamageNotifyCode
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.dpy.sync()
        return self

    def __exit__(self, *exc):
        self.xvfb.kill()
        self.xvfb.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def env(self):
        env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "PULSE_", "XDG_"))}
        env.update(DISPLAY=self.display_name, XAUTHORITY=os.path.join(self.tmp, "no-Xauthority"),
                   QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=self.tmp,
                   PULSE_SERVER="unix:" + os.path.join(self.tmp, "no-pulse-server"),
                   PULSE_CLIENTCONFIG=os.path.join(self.tmp, "pulse-client.conf"))
        return env

    def _drain(self):
        while self.dpy.pending_events():
            self.dpy.next_event()

    def _next_event(self, wanted, deadline, what):
        while time.monotonic() < deadline:
            while self.dpy.pending_events():
                e = self.dpy.next_event()
                if wanted(e):
                    return e
            select.select([self.dpy.fileno()], [], [], 0.05)
        raise RuntimeError(f"no {what} within 30 s")

    def launch(self, name):
        """Starts a program; returns it with the seconds to its window's map and to its first painted frame."""
        self._drain()
        t0 = time.monotonic()
        proc = subprocess.Popen(self.programs[name], env=self.env(), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        deadline = t0 + 30
        # Every window the program makes is watched from its creation on, so that no change of its
        # pixels can come before its watch: the DAMAGE extension reports each rectangle painted.
        watches, window = {}, None
        while window is None:
            e = self._next_event(lambda e: e.type in (X.CreateNotify, X.MapNotify) and not e.override, deadline,
                                 f"window of {name} mapped")
            if e.type == X.CreateNotify:
                watches[e.window.id] = e.window.damage_create(damage.DamageReportRawRectangles)
            else:
                window = e.window
        mapped = time.monotonic() - t0
        watch = watches[window.id]
        top = window.get_geometry().height - CLIENT_H
        # The first frame is the moment the rectangles painted have covered the whole client area:
        # its time and the program's CPU time are read then, as the report arrives. Only then is the
        # window looked at, for a whole frame has no black of the root left in the client area; that
        # look takes tens of milliseconds, and the program goes on meanwhile with what follows its
        # first frame, which is no part of it.
        covered = bytearray(CLIENT_W * CLIENT_H)
        while True:
            e = self._next_event(lambda e: e.type == self.damage_notify and e.damage == watch, deadline,
                                 f"whole frame painted by {name}")
            left, right = max(e.area.x, 0), min(e.area.x + e.area.width, CLIENT_W)
            if right > left:
                painted = b"\1" * (right - left)
                for y in range(max(e.area.y - top, 0), min(e.area.y - top + e.area.height, CLIENT_H)):
                    covered[y * CLIENT_W + left:y * CLIENT_W + right] = painted
            if covered.count(0):
                continue
            frame, cpu = time.monotonic() - t0, run_seconds(proc.pid)
            img = window.get_image(0, top, CLIENT_W, CLIENT_H, X.ZPixmap, 0xFFFFFFFF)
            data = bytearray(img.data)
            data[3::4] = bytes(len(data) // 4)
            if array("I", bytes(data)).count(0) == 0:
                break
            covered = bytearray(CLIENT_W * CLIENT_H)  # not yet the frame: count again from here
        for w in watches.values():
            self.dpy.damage_destroy(w)
        return proc, window, mapped, frame, cpu

    def instructions_to_first_frame(self, name):
        """Instructions a program runs from its start to the end of its first paint, counted by
        callgrind: the same count for the same binary on every run, whatever else the machine does."""
        prefix = os.path.join(self.tmp, "callgrind.start." + re.sub(r"\W", "-", name))
        proc = subprocess.Popen(["valgrind", "--tool=callgrind", f"--callgrind-out-file={prefix}",
                                 "--dump-after=QWidgetRepaintManager::paintAndFlush*"] + self.programs[name],
                                env=self.env(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        deadline, total = time.monotonic() + 300, None
        try:
            while total is None:
                if time.monotonic() > deadline or proc.poll() is not None:
                    raise RuntimeError(f"no first frame of {name} under callgrind")
                time.sleep(0.2)
                if os.path.exists(prefix + ".1"):
                    with open(prefix + ".1") as f:
                        found = re.search(r"^totals: (\d+)", f.read(), re.M)
                    total = int(found.group(1)) if found else None
        finally:
            proc.kill()
            proc.wait()
        return total

    def close(self, proc, window):
        protocols = self.dpy.intern_atom("WM_PROTOCOLS")
        delete = self.dpy.intern_atom("WM_DELETE_WINDOW")
        window.send_event(xevent.ClientMessage(window=window, client_type=protocols,
                                               data=(32, [delete, X.CurrentTime, 0, 0, 0])), event_mask=X.NoEventMask)
        self.dpy.flush()
        try:
            proc.wait(30)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            raise RuntimeError("a program did not close within 30 s") from None


def memory_kib(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                fields[key] = int(value.split()[0])
    return fields["VmRSS"], fields["VmHWM"]


def libraries(pid):
    """The shared libraries mapped into the process."""
    with open(f"/proc/{pid}/maps") as f:
        return frozenset(os.path.basename(line.split()[-1]) for line in f if ".so" in line.split()[-1])


def cpu_seconds(pid):
    """utime + stime of the whole process, in seconds; the kernel counts them in ticks of 10 ms."""
    with open(f"/proc/{pid}/stat") as f:
        rest = f.read().rpartition(")")[2].split()
    # utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    return (int(rest[11]) + int(rest[12])) / os.sysconf("SC_CLK_TCK")


def run_seconds(pid):
    """Time on a CPU of all the process's threads, in seconds, to the nanosecond."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0])
    return total / 1e9


def wakeups(pid):
    """Times any of the process's threads gave up or lost a CPU: every wakeup ends in one of them."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"):
                    total += int(value)
    return total


def summary(values, unit, scale=1.0, digits=1):
    med = statistics.median(values) * scale
    return f"{med:.{digits}f} {unit} ({min(values) * scale:.{digits}f}–{max(values) * scale:.{digits}f})"


STARTERS = ("strawlot", "bare", "bare+multimedia", "bare+pictures", "bare+fonts")
IDLERS = ("strawlot", "bare", "bare+1ms timer")


def run_window_bench(bench, runs, idle_seconds, settle):
    starters = [name for name in STARTERS if name in bench.programs]
    results = {name: {k: [] for k in ("map", "frame", "cpu0", "rss", "hwm", "cpu", "run", "wake", "libs")}
               for name in bench.programs}
    # One unmeasured start of each, so that none pays for cold disk and font caches.
    for name in starters:
        bench.close(*bench.launch(name)[:2])
    extras = [name for name in starters if name not in ("strawlot", "bare")]
    for run in range(runs):
        # The game and the floor start one right after the other, which of them first changing
        # from run to run, so that each run's ratio compares two starts made under the same load;
        # the other builds follow in rotating order.
        pair = ["strawlot", "bare"] if run % 2 == 0 else ["bare", "strawlot"]
        order = pair + extras[run % len(extras):] + extras[:run % len(extras)] if extras else pair
        for name in order:
            proc, window, mapped, frame, cpu0 = bench.launch(name)
            time.sleep(settle)
            rss, hwm = memory_kib(proc.pid)
            results[name]["libs"].append(libraries(proc.pid))
            bench.close(proc, window)
            r = results[name]
            for key, value in (("map", mapped), ("frame", frame), ("cpu0", cpu0), ("rss", rss), ("hwm", hwm)):
                r[key].append(value)
        print(f"run {run + 1}/{runs}: first frame " + ", ".join(
            f"{n} {results[n]['frame'][-1] * 1000:.1f} ms" for n in starters), flush=True)
    for run in range(runs):
        # The idlers side by side over the same seconds; each needs far less than a core.
        started = [(name, *bench.launch(name)[:2]) for name in IDLERS]
        time.sleep(settle)
        before = {name: (cpu_seconds(proc.pid), run_seconds(proc.pid), wakeups(proc.pid)) for name, proc, _ in started}
        time.sleep(idle_seconds)
        for name, proc, window in started:
            results[name]["cpu"].append(cpu_seconds(proc.pid) - before[name][0])
            results[name]["run"].append(run_seconds(proc.pid) - before[name][1])
            results[name]["wake"].append((wakeups(proc.pid) - before[name][2]) / idle_seconds)
            bench.close(proc, window)
        print(f"idle run {run + 1}/{runs}: " + ", ".join(
            f"{n} {results[n]['cpu'][-1] * 1000:.0f} ms ({results[n]['run'][-1] * 1000:.1f} ms run, "
            f"{results[n]['wake'][-1]:.1f} wakeups/s)" for n in IDLERS), flush=True)
    return results


def callgrind(build, out_dir, sound_off):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "PULSE_"))}
    conf = os.path.join(out_dir, "pulse-client.conf")
    with open(conf, "w") as f:
        f.write("autospawn = no\n")
    env.update(QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=out_dir, PULSE_CLIENTCONFIG=conf,
               PULSE_SERVER="unix:" + os.path.join(out_dir, "no-pulse-server"))
    prefix = os.path.join(out_dir, "callgrind.out.sound-" + ("off" if sound_off else "on"))
    cmd = ["valgrind", "--tool=callgrind", "--collect-atstart=no", f"--callgrind-out-file={prefix}",
           os.path.join(build, "draw_cost")] + (["--sound-off"] if sound_off else [])
    subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=1800)
    counts = {}
    for path in sorted(glob.glob(prefix + ".*"), key=lambda p: int(p.rsplit(".", 1)[1])):
        with open(path) as f:
            text = f.read()
        what = re.search(r"^desc: Trigger: Client Request: (.*)$", text, re.M)
        total = re.search(r"^(?:totals|summary): (\d+)", text, re.M)
        if what and total:
            counts[what.group(1)] = int(total.group(1))
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build-bench"))
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--settle", type=float, default=1.0, help="seconds after the first frame before reading memory or CPU")
    parser.add_argument("--skip-callgrind", action="store_true")
    parser.add_argument("--callgrind-out", default=None, help="keep callgrind's files here")
    args = parser.parse_args()

    with Bench(args.build) as bench:
        results = run_window_bench(bench, args.runs, args.idle_seconds, args.settle)

    game, bare, timer = results["strawlot"], results["bare"], results["bare+1ms timer"]
    print(f"\n## Window figures: median (min–max) of {args.runs} interleaved runs\n")
    print("| measure | strawlot | bare window | ratio (median of the runs' own) | target |")
    print("| --- | --- | --- | --- | --- |")

    def row(label, key, unit, scale, digits, other, target):
        floor, have = statistics.median(other[key]), statistics.median(game[key])
        # The median of each run's own ratio: the two programs of a run ran side by side, so a
        # busy moment of the machine weighs on both of them alike.
        paired = [g / f for g, f in zip(game[key], other[key]) if f]
        ratio_value = statistics.median(paired) if floor and paired else None
        ratio = f"{ratio_value:.2f}" if ratio_value is not None else "—"
        if target is None:
            verdict = ""
        elif target == "level":
            # Nothing of its own on an idle screen: no more than the bare window does.
            verdict = f"at the bare window's {'met' if have <= floor else 'MISSED'}"
        else:
            verdict = f"≤ {target} {'met' if ratio_value is not None and ratio_value <= target else 'MISSED'}"
        print(f"| {label} | {summary(game[key], unit, scale, digits)} | {summary(other[key], unit, scale, digits)} "
              f"| {ratio} | {verdict} |")

    row("start to window mapped", "map", "ms", 1000, 1, bare, None)
    row("start to first painted frame", "frame", "ms", 1000, 1, bare, 1.1)
    row("CPU time from start to first frame", "cpu0", "ms", 1000, 1, bare, 1.1)
    row("resident memory (VmRSS)", "rss", "MiB", 1 / 1024, 1, bare, None)
    row("peak memory (VmHWM)", "hwm", "MiB", 1 / 1024, 1, bare, 1.15)
    mapped, floor = game["libs"][-1], bare["libs"][-1]
    print(f"| shared libraries mapped on the title screen | {len(mapped)} | {len(floor)} | "
          f"{len(mapped) / len(floor):.2f} | |")
    idle = f"{args.idle_seconds:g} s on the title screen"
    row(f"CPU (utime+stime) over {idle}, against bare + 1 ms timer", "cpu", "ms", 1000, 0, timer, 0.3)
    row(f"CPU (run time, schedstat) over {idle}, against bare + 1 ms timer", "run", "ms", 1000, 1, timer, 0.3)
    row(f"CPU (run time, schedstat) over {idle}, against the bare window", "run", "ms", 1000, 1, bare, None)
    row(f"CPU (utime+stime) over {idle}, against the bare window", "cpu", "ms", 1000, 0, bare, "level")
    row(f"wakeups a second over {idle} (context switches of every thread), against the bare window", "wake",
        "/s", 1, 1, bare, "level")

    print(f"\n## What each of the game's extras adds to the bare window's start (median of {args.runs})\n")
    print("| program | start to first frame | CPU to first frame | peak memory |")
    print("| --- | --- | --- | --- |")
    for name in [n for n in STARTERS[1:] + STARTERS[:1] if n in bench.programs]:
        r = results[name]
        print(f"| {name} | {summary(r['frame'], 'ms', 1000)} | {summary(r['cpu0'], 'ms', 1000)} "
              f"| {summary(r['hwm'], 'MiB', 1 / 1024)} |")

    print("\nLibraries the game maps on its title screen that the bare window does not: "
          + (", ".join(sorted(mapped - floor)) or "none"))
    print("Libraries the bare window maps on its title screen that the game does not: "
          + (", ".join(sorted(floor - mapped)) or "none"))

    if args.skip_callgrind:
        return
    print("\n## Instructions from start to the first frame (callgrind)\n")
    print("| program | instructions | against the bare window |")
    print("| --- | --- | --- |")
    with Bench(args.build) as bench:
        counts = {name: bench.instructions_to_first_frame(name) for name in ("bare", "strawlot")}
    print(f"| bare | {counts['bare']:,} | |")
    ratio = counts["strawlot"] / counts["bare"]
    print(f"| strawlot | {counts['strawlot']:,} | {ratio:.3f} (≤ 1.1 {'met' if ratio <= 1.1 else 'MISSED'}) |")

    out = args.callgrind_out or tempfile.mkdtemp(prefix="strawlot-callgrind-")
    os.makedirs(out, exist_ok=True)
    print("\n## Instructions (callgrind, offscreen, no sound server)\n")
    print("| step | sound on | sound off |")
    print("| --- | --- | --- |")
    on, off = callgrind(args.build, out, False), callgrind(args.build, out, True)
    for step in ("first draw", "first acknowledgement", "second draw", "second acknowledgement", "whole round"):
        print(f"| {step} | {on.get(step, 0):,} | {off.get(step, 0):,} |")
    if not args.callgrind_out:
        shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    main()
