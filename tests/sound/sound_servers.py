"""Private sound servers for the playback tests, and what a listener at their null sink hears.

Two kinds, the two a desktop runs: PulseAudio, and PipeWire with its PulseAudio service (pipewire,
wireplumber and pipewire-pulse on a session bus of their own). Either lives in a temporary folder of
its own, answers only at its own socket and has a null sink, recorded from its monitor by parec.
"""

import array
import os
import shutil
import signal
import subprocess
import tempfile
import time

SINK = "strawlot_test"
RATE = 16000  # the beep's tone and its third harmonic fit well under half of it


class Unavailable(Exception):
    """No server of this kind can be had here: the tools are missing or it did not come up."""


def _die_with_parent():
    import ctypes
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class SoundServer:
    tools = ("pactl", "parec")

    def __init__(self):
        missing = [t for t in self.tools if not shutil.which(t)]
        if missing:
            raise Unavailable(", ".join(missing) + " not installed")
        self.top = tempfile.mkdtemp(prefix="strawlot-sound-")
        self.runtime = os.path.join(self.top, "runtime")
        self.home = os.path.join(self.top, "home")
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(self.home, mode=0o700)
        self.procs = []
        self.socket = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def daemon_env(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("PULSE_", "PIPEWIRE_", "XDG_", "DBUS_"))}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime)
        return env

    def spawn(self, *command, env=None):
        log = open(os.path.join(self.top, os.path.basename(command[0]) + ".log"), "ab")
        self.procs.append(subprocess.Popen(command, env=env or self.daemon_env(), stdin=subprocess.DEVNULL,
                                           stdout=log, stderr=log, preexec_fn=_die_with_parent))
        log.close()

    def address(self):
        return "unix:" + self.socket

    def client_env(self, env=None):
        env = dict(os.environ if env is None else env)
        env["PULSE_SERVER"] = self.address()
        return env

    def pactl(self, *args):
        done = subprocess.run(["pactl", *args], env=self.client_env(), capture_output=True, text=True, timeout=30)
        return done.stdout if done.returncode == 0 else None

    def wait_up(self, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if any(p.poll() is not None for p in self.procs):
                break
            if os.path.exists(self.socket) and self.pactl("info") is not None:
                return
            time.sleep(0.1)
        raise Unavailable(f"{self.name} did not come up:\n" + self.logs())

    def logs(self):
        out = []
        for name in sorted(os.listdir(self.top)):
            if name.endswith(".log"):
                with open(os.path.join(self.top, name), errors="replace") as f:
                    out.append(f"{name}: {f.read()[-1500:]}")
        return "\n".join(out)

    def halt(self):
        """Ends every process of the server, newest first."""
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        self.procs = []

    def restart(self):
        """Ends the server and starts it again at the same address, as a desktop restarts its sound
        service: every client's connection breaks, and a client that connects again is heard."""
        self.halt()
        for socket in self.sockets():
            if os.path.exists(socket):
                os.remove(socket)
        self.start()

    def sockets(self):
        """What the server listens at: removed between a halt and a start, so that waiting for one
        to appear waits for the new server."""
        return [self.socket]

    def stop(self):
        self.halt()
        shutil.rmtree(self.top, ignore_errors=True)


class PulseAudio(SoundServer):
    name = "pulseaudio"
    tools = SoundServer.tools + ("pulseaudio",)

    def start(self):
        self.socket = os.path.join(self.runtime, "native")
        env = self.daemon_env()
        env.update(PULSE_RUNTIME_PATH=os.path.join(self.runtime, "pulse"),
                   PULSE_STATE_PATH=os.path.join(self.top, "state"))
        self.spawn("pulseaudio", "--daemonize=no", "-n", "--use-pid-file=no", "--system=no", "--high-priority=no",
                   "--realtime=no", "--no-cpu-limit=yes", "--exit-idle-time=-1", "--log-target=stderr",
                   "-L", f"module-null-sink sink_name={SINK}",
                   "-L", f"module-native-protocol-unix auth-anonymous=1 socket={self.socket}", env=env)
        self.wait_up()


class PipeWire(SoundServer):
    """PipeWire, its session manager and its PulseAudio service, on a session bus of their own."""
    name = "pipewire"
    tools = SoundServer.tools + ("pipewire", "wireplumber", "pipewire-pulse", "dbus-daemon")

    def daemon_env(self):
        env = super().daemon_env()
        env.update(DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(self.runtime, "bus"),
                   PIPEWIRE_RUNTIME_DIR=self.runtime)
        return env

    def start(self):
        self.socket = os.path.join(self.runtime, "pulse", "native")
        bus = os.path.join(self.runtime, "bus")
        self.spawn("dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + bus)
        self._wait_for(bus)
        self.spawn("pipewire")
        self._wait_for(os.path.join(self.runtime, "pipewire-0"))
        self.spawn("wireplumber")
        self.spawn("pipewire-pulse")
        self.wait_up()
        if self.pactl("load-module", "module-null-sink", f"sink_name={SINK}") is None:
            raise Unavailable("pipewire-pulse took no null sink:\n" + self.logs())
        # The session manager picks a default of its own; the game plays to the default sink.
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            self.pactl("set-default-sink", SINK)
            if (self.pactl("get-default-sink") or "").strip() == SINK:
                return
            time.sleep(0.2)
        raise Unavailable("the null sink did not become the default:\n" + self.logs())

    def sockets(self):
        return [os.path.join(self.runtime, "bus"), os.path.join(self.runtime, "pipewire-0"), self.socket]

    def _wait_for(self, path, timeout=30):
        deadline = time.monotonic() + timeout
        while not os.path.exists(path):
            if time.monotonic() > deadline or any(p.poll() is not None for p in self.procs):
                raise Unavailable(f"{path} did not appear:\n" + self.logs())
            time.sleep(0.05)


SERVERS = {"pulseaudio": PulseAudio, "pipewire": PipeWire}


class Recording:
    """parec on the null sink's monitor, mono float samples at RATE, read while it records."""

    WINDOW = RATE // 500      # 2 ms of samples per envelope value
    LOUD = 0.05               # the beep peaks near 0.5; silence is 0
    # A dip shorter than 40 ms does not split a burst: a server short of CPU drops a few ms now and
    # then, and the real gaps between beeps are 50 ms.
    MERGE = 20

    def __init__(self, server):
        self.path = os.path.join(server.top, "recording.raw")
        self.out = open(self.path, "wb")
        self.read_at = 0
        self.envelope = array.array("f")
        self.proc = None
        self.resume(server)

    def resume(self, server):
        """Records (again, after a restart of the server) onto the end of the same recording: the
        time the server was away leaves no samples."""
        if self.proc is not None:
            self.stop_recorder()
        self.proc = subprocess.Popen(["parec", f"--device={SINK}.monitor", "--format=float32le", "--channels=1",
                                      f"--rate={RATE}", "--latency-msec=10", "--raw"],
                                     env=server.client_env(server.daemon_env()), stdout=self.out,
                                     stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        had = self.samples()
        deadline = time.monotonic() + 30
        while self.samples() < had + RATE // 10:
            if self.proc.poll() is not None or time.monotonic() > deadline:
                raise Unavailable("parec recorded nothing")
            time.sleep(0.05)

    def samples(self):
        """Samples recorded so far; the envelope is brought up to date."""
        size = os.path.getsize(self.path) // 4
        whole = (size // self.WINDOW) * self.WINDOW
        if whole > self.read_at:
            data = array.array("f")
            with open(self.path, "rb") as f:
                f.seek(self.read_at * 4)
                data.frombytes(f.read((whole - self.read_at) * 4))
            for i in range(0, len(data), self.WINDOW):
                w = data[i:i + self.WINDOW]
                self.envelope.append(max(max(w), -min(w)))
            self.read_at = whole
        return size

    def now(self):
        """A mark in the recording: the envelope index of this moment."""
        self.samples()
        return len(self.envelope)

    def bursts(self, start=0, end=None):
        """(first, last) envelope indices of each burst of sound starting in [start, end)."""
        self.samples()
        env = self.envelope
        end = len(env) if end is None else end
        found, first, last = [], None, None
        # Bursts last under 100 ms: one that starts in range begins well after this.
        for i in range(max(0, start - 100), len(env)):
            if i >= end and (first is None or i - last > self.MERGE):
                break  # no burst that starts in range goes on past here
            if env[i] < self.LOUD:
                continue
            if first is not None and i - last > self.MERGE:
                found.append((first, last))
                first = None
            if first is None:
                first = i
            last = i
        if first is not None:
            found.append((first, last))
        return [b for b in found if start <= b[0] < end]

    def quiet_since(self):
        """How many envelope values of silence end the recording."""
        self.samples()
        n = 0
        for v in reversed(self.envelope):
            if v >= self.LOUD:
                break
            n += 1
        return n

    def stop_recorder(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        self.proc.wait(10)

    def stop(self):
        self.stop_recorder()
        self.out.close()


def ms(windows):
    return windows * 2
