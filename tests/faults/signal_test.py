#!/usr/bin/env python3
"""SIGTERM and SIGINT end the game with status 0 at any moment once they are caught.

Usage: signal_test.py STRAWLOT_BINARY

Each launch polls /proc/PID/status until SIGTERM is among the caught signals (SigCgt), then sends
SIGTERM or SIGINT 0, 5, 20 or 100 ms later, over and over, offscreen and under an Xvfb of the
test's own: the signal lands before the window is made, while it is built, shown or idle. Then the
game is started against an X server that takes the connection and never answers, so that it waits
for it before anything is made, and signalled there. Every launch must end with status 0 (not 143
or 130, the default action's, nor a crash). Without Xvfb the test is skipped (status 77), and fails
where CI is set.
"""

import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

BINARY = None
DELAYS_MS = (0, 5, 20, 100)
SIGNALS = (signal.SIGTERM, signal.SIGINT)
ROUNDS = 10
WAIT = 60  # seconds anything awaited may take
SKIP = 77


def caught(pid):
    """The signals the process catches, from the SigCgt mask of its status."""
    with open(f"/proc/{pid}/status") as f:
        mask = next(int(line.split()[1], 16) for line in f if line.startswith("SigCgt:"))
    return {s for s in signal.Signals if mask >> (s - 1) & 1}


class Game:
    """The game started with `env`, its output kept for a failure's message."""

    def __init__(self, env, folder):
        self.log_path = os.path.join(folder, "game.log")
        with open(self.log_path, "wb") as log:
            self.proc = subprocess.Popen([BINARY], env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)

    def wait_caught(self):
        deadline = time.monotonic() + WAIT
        while True:
            if self.proc.poll() is not None:
                raise AssertionError(f"the game ended with status {self.proc.returncode} before it caught "
                                     f"SIGTERM: {self.said()}")
            try:
                if signal.SIGTERM in caught(self.proc.pid):
                    return
            except (FileNotFoundError, ProcessLookupError):
                pass  # gone between the poll and the read: the next poll says how
            if time.monotonic() > deadline:
                self.proc.kill()
                self.proc.wait()
                raise AssertionError(f"the game did not catch SIGTERM within {WAIT} s")
            time.sleep(0.001)

    def status_after(self, sig, delay_ms):
        time.sleep(delay_ms / 1000)
        self.proc.send_signal(sig)
        try:
            return self.proc.wait(WAIT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return f"still running {WAIT} s after the signal"

    def said(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()[-1500:]


class Signalled(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="strawlot-signal-")
        runtime = os.path.join(cls.folder, "runtime")
        os.mkdir(runtime, 0o700)
        conf = os.path.join(cls.folder, "pulse-client.conf")
        with open(conf, "w") as f:
            f.write("autospawn = no\n")
        # Nothing the runner exports may reach a sound server, a display or a desktop of its own.
        cls.env = {k: v for k, v in os.environ.items()
                   if not k.startswith(("QT_", "PULSE_", "XDG_", "DISPLAY", "WAYLAND_", "DBUS_"))}
        cls.env.update(XDG_RUNTIME_DIR=runtime, PULSE_SERVER="unix:" + os.path.join(cls.folder, "no-server"),
                       PULSE_CLIENTCONFIG=conf, XAUTHORITY=os.path.join(cls.folder, "no-Xauthority"))
        cls.xvfb = None

    @classmethod
    def tearDownClass(cls):
        if cls.xvfb is not None:
            cls.xvfb.kill()
            cls.xvfb.wait()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def start_xvfb(self):
        if not shutil.which("Xvfb"):
            if os.environ.get("CI"):
                self.fail("Xvfb is not installed")
            raise unittest.SkipTest("Xvfb is not installed")
        r, w = os.pipe()
        type(self).xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x800x24",
                                            "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as numbers:
            number = numbers.readline().strip()  # Xvfb writes it once it listens; EOF if it died
        self.assertTrue(number, "Xvfb did not start")
        return ":" + number

    def sweep(self, env):
        """Every signal at every delay, ROUNDS times; the launches that did not end with 0."""
        wrong = []
        for _ in range(ROUNDS):
            for sig in SIGNALS:
                for delay in DELAYS_MS:
                    game = Game(env, self.folder)
                    game.wait_caught()
                    status = game.status_after(sig, delay)
                    if status != 0:
                        wrong.append(f"{sig.name} {delay} ms after it was caught: status {status}; "
                                     f"the game said: {game.said()}")
        return wrong

    def test_offscreen_every_signal_at_every_moment_ends_with_status_0(self):
        wrong = self.sweep(dict(self.env, QT_QPA_PLATFORM="offscreen"))
        self.assertEqual(wrong, [], "\n".join(wrong))

    def test_on_an_x_server_every_signal_at_every_moment_ends_with_status_0(self):
        display = self.start_xvfb()
        wrong = self.sweep(dict(self.env, QT_QPA_PLATFORM="xcb", DISPLAY=display))
        self.assertEqual(wrong, [], "\n".join(wrong))

    def test_a_signal_while_the_x_server_has_not_answered_ends_with_status_0(self):
        # An X server that takes the connection and never answers: the game waits for it before it
        # makes anything. libxcb tries the display's abstract socket first.
        silent = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        for number in range(7100, 7200):
            try:
                silent.bind(f"\0/tmp/.X11-unix/X{number}")
                break
            except OSError:
                continue
        else:
            self.fail("no free display number for the silent X server")
        silent.listen(64)
        env = dict(self.env, QT_QPA_PLATFORM="xcb", DISPLAY=f":{number}")
        try:
            for _ in range(ROUNDS):
                for sig in SIGNALS:
                    game = Game(env, self.folder)
                    game.wait_caught()
                    # Caught while it waits: it has not got past the X connection.
                    self.assertIsNone(game.proc.poll(), game.said())
                    self.assertEqual(game.status_after(sig, 0), 0, f"{sig.name}: {game.said()}")
        finally:
            silent.close()


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv[1])
    result = unittest.main(argv=sys.argv[:1], verbosity=2, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    sys.exit(SKIP if result.skipped else 0)
