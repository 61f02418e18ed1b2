#!/usr/bin/python3
"""Plays Strawlot under strace on an X server and shows it touches nothing but the screen.

Usage: screen_only.py STRAWLOT_BINARY SCENARIO; it starts an Xvfb of its own.
SCENARIO is one of: quit (a whole game, then File > Quit), close-bonus (the window closed in the
bonus round), close-result (the window closed while a result shows).

The game runs as in a desktop session of its own: HOME and XDG_RUNTIME_DIR are fresh temporary
directories, a private session bus listens at $XDG_RUNTIME_DIR/bus and a private pulseaudio at
$XDG_RUNTIME_DIR/pulse/native. From the trace the test finds every file the game or its libraries
created, wrote, renamed or removed, every socket they connected to and every program they ran;
anything outside $XDG_RUNTIME_DIR and ~/.cache, any socket but the display, the bus and the sound
server, and any program at all fails it. It must end with status 0.
"""

import glob
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

try:
    from Xlib import X, Xatom, display as xdisplay, protocol
except ImportError:
    sys.exit("python3-xlib is missing (Debian package python3-xlib)")

CLIENT_W, CLIENT_H = 800, 450
YELLOW = (255, 255, 0)
BOARD_GREY = (128, 128, 128)
TITLE_BROWN = (0x45, 0x38, 0x37)
STICK_X = [60, 84, 108, 132, 156, 216, 240, 264, 288, 372, 396, 420, 528, 552, 672, 696]
GROUP_FIRST = [0, 5, 9, 12, 14]
GROUP_SIZE = [5, 4, 3, 2, 2]
DRAWN_STICK = (400, 116)       # inside every one of the four drawn-stick pictures
BONUS_STICK = {0: (220, 280), 10: (484, 280)}
VERDICT = (744, 288)           # the verdict button
CONTINUE = (400, 162)          # CONTINUE! at game over
BOARD_SPOT = (4, 300)          # bare surface, the title's brown or the board's grey

WAIT = 20.0                    # seconds any one thing on screen may take, under strace


def fail(why):
    print("FAIL: " + why, flush=True)
    sys.exit(1)


def run(args, **kw):
    return subprocess.run(args, check=True, timeout=30, **kw)


def start_xvfb():
    """A private X server on a display number it picks itself, so parallel runs never collide."""
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number, deadline = b"", time.time() + 30
    while not number.endswith(b"\n"):
        if not select.select([r], [], [], max(0.0, deadline - time.time()))[0]:
            fail("Xvfb did not start within 30 s")
        chunk = os.read(r, 16)
        if not chunk:
            fail("Xvfb ended at start-up")
        number += chunk
    os.close(r)
    os.environ["DISPLAY"] = ":" + number.decode().strip()
    os.environ.pop("XAUTHORITY", None)
    return xvfb


class Screen:
    """The game window on the X server, read through python-xlib and driven with xdotool."""

    def __init__(self):
        self.d = xdisplay.Display()
        self.root = self.d.screen().root
        self.window = None

    def find_window(self, game):
        deadline = time.time() + 60
        while time.time() < deadline:
            if game.poll() is not None:
                fail("the game ended before its window showed (status %d)" % game.returncode)
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^STRAWLOT$"],
                                   capture_output=True, text=True, timeout=30).stdout.split()
            if found:
                self.window = int(found[0])
                geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(self.window)],
                                          capture_output=True, text=True, timeout=30).stdout
                g = dict(line.split("=") for line in geometry.split())
                # The client area is the window's bottom 450 rows; the menu bar is above it.
                self.x = int(g["X"])
                self.y = int(g["Y"]) + int(g["HEIGHT"]) - CLIENT_H
                self.menu_y = int(g["Y"]) + (int(g["HEIGHT"]) - CLIENT_H) // 2
                return
            time.sleep(0.2)
        fail("no STRAWLOT window within a minute")

    def pixel(self, at):
        image = self.root.get_image(self.x + at[0], self.y + at[1], 1, 1, X.ZPixmap, 0xFFFFFFFF)
        b, g, r = image.data[0], image.data[1], image.data[2]
        return (r, g, b)

    def wait_for(self, at, colour, what, equal=True):
        self.wait_until(lambda: (self.pixel(at) == colour) == equal,
                        lambda: "%s: pixel %s is %s" % (what, at, self.pixel(at)))

    def wait_until(self, done, why):
        deadline = time.time() + WAIT
        while time.time() < deadline:
            if done():
                return
            time.sleep(0.02)
        fail(why())

    def click(self, at):
        run(["xdotool", "mousemove", str(self.x + at[0]), str(self.y + at[1]), "click", "1"])

    def key(self, name):
        run(["xdotool", "key", name])

    def focus(self):
        run(["xdotool", "windowfocus", str(self.window)])

    def open_file_menu(self):
        run(["xdotool", "mousemove", str(self.x + 16), str(self.menu_y), "click", "1"])

    def close(self):
        """What a window manager sends when the user closes the window."""
        w = self.d.create_resource_object("window", self.window)
        protocols = self.d.intern_atom("WM_PROTOCOLS")
        delete = self.d.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=w, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        w.send_event(event, event_mask=X.NoEventMask)
        self.d.flush()


def play(screen, game, scenario):
    screen.find_window(game)
    screen.wait_for(BOARD_SPOT, TITLE_BROWN, "the title screen")
    screen.focus()
    time.sleep(0.3)
    screen.key("F1")
    screen.wait_for((STICK_X[0] + 4, 250), YELLOW, "F1 laying out the board")

    draws = 1 if scenario == "close-result" else 50
    for n in range(draws):
        g = n // 10
        stick = GROUP_FIRST[g] + n % GROUP_SIZE[g]
        screen.click((STICK_X[stick] + 4, 250))
        screen.wait_for(DRAWN_STICK, YELLOW, "draw %d showing its result" % (n + 1))
        if scenario == "close-result":
            return screen.close()
        screen.click(DRAWN_STICK)
        screen.wait_for(DRAWN_STICK, YELLOW, "draw %d acknowledged" % (n + 1), equal=False)

    screen.wait_for(BONUS_STICK[0], YELLOW, "the bonus round opening")
    if scenario == "close-bonus":
        return screen.close()
    screen.click(BONUS_STICK[0])
    screen.wait_for(BONUS_STICK[0], YELLOW, "bonus stick 1 picked", equal=False)
    screen.click(BONUS_STICK[10])
    screen.wait_for(VERDICT, BOARD_GREY, "the verdict showing", equal=False)
    screen.click(VERDICT)
    # On to the next round, with the board back, or game over, with CONTINUE! where the board was bare.
    next_round = lambda: screen.pixel((STICK_X[0] + 4, 250)) == YELLOW
    screen.wait_until(lambda: next_round() or screen.pixel(CONTINUE) != BOARD_GREY,
                      lambda: "the verdict taken: neither the board nor CONTINUE! showed")
    print("the round ended in " + ("a next round" if next_round() else "game over"), flush=True)
    if not next_round():
        screen.click(CONTINUE)
        screen.wait_for(BOARD_SPOT, TITLE_BROWN, "CONTINUE! back to the title")
    # File > Quit: the open menu grabs the keyboard, and Up wraps round to its last item.
    under_menu = (20, 8)
    before = screen.pixel(under_menu)
    screen.open_file_menu()
    screen.wait_for(under_menu, before, "the File menu opening", equal=False)
    screen.key("Up")
    screen.key("Return")


# ---- the trace ----------------------------------------------------------------------------------

WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND")
LINE = re.compile(r"^(\w+)\((.*)\)\s+=\s+(-?\d+|\?)(.*)$")
FD_PATH = re.compile(r"^-?\w+<(.*)>$")


def split_args(text):
    """Top-level comma split of a syscall's arguments, keeping strings, braces and brackets whole."""
    args, depth, quoted, current, i = [], 0, False, "", 0
    while i < len(text):
        c = text[i]
        if quoted:
            current += c
            if c == "\\":
                current += text[i + 1]
                i += 1
            elif c == '"':
                quoted = False
        elif c == '"':
            quoted = True
            current += c
        elif c in "{[(<":
            depth += 1
            current += c
        elif c in "}])>":
            depth -= 1
            current += c
        elif c == "," and depth == 0:
            args.append(current.strip())
            current = ""
        else:
            current += c
        i += 1
    if current.strip():
        args.append(current.strip())
    return args


def unquote(s):
    s = s.strip()
    if s.endswith("..."):
        s = s[:-3]
    if s.startswith('"') and s.endswith('"'):
        s = s[1:-1]
    return bytes(s, "utf-8").decode("unicode_escape")


def resolve(dirfd, path, cwd):
    if path.startswith("/"):
        return os.path.normpath(path)
    base = cwd
    m = FD_PATH.match(dirfd) if dirfd else None
    if m and not dirfd.startswith("AT_FDCWD"):
        base = m.group(1)
    return os.path.normpath(os.path.join(base, path))


def read_trace(prefix, cwd):
    """(changes, connects, programs): successful file changes, socket connections and execs."""
    changes, connects, programs = [], [], []
    for name in sorted(glob.glob(prefix + ".*")):
        with open(name, errors="replace") as f:
            for line in f:
                m = LINE.match(line.strip())
                if not m:
                    continue
                call, args, result = m.group(1), split_args(m.group(2)), m.group(3)
                if result == "?" or int(result) < 0:
                    continue
                if call in ("open", "creat"):
                    flags = args[1] if call == "open" and len(args) > 1 else "O_CREAT"
                    if any(f in flags for f in WRITE_FLAGS):
                        changes.append((call, resolve(None, unquote(args[0]), cwd)))
                elif call in ("openat", "openat2"):
                    if any(f in args[2] for f in WRITE_FLAGS):
                        changes.append((call, resolve(args[0], unquote(args[1]), cwd)))
                elif call in ("mkdir", "rmdir", "unlink", "truncate", "mknod"):
                    changes.append((call, resolve(None, unquote(args[0]), cwd)))
                elif call in ("mkdirat", "unlinkat", "mknodat"):
                    changes.append((call, resolve(args[0], unquote(args[1]), cwd)))
                elif call in ("rename", "link", "symlink"):
                    changes.append((call, resolve(None, unquote(args[0]), cwd)))
                    changes.append((call, resolve(None, unquote(args[1]), cwd)))
                elif call in ("renameat", "renameat2", "linkat"):
                    changes.append((call, resolve(args[0], unquote(args[1]), cwd)))
                    changes.append((call, resolve(args[2], unquote(args[3]), cwd)))
                elif call == "symlinkat":
                    changes.append((call, resolve(args[1], unquote(args[2]), cwd)))
                elif call == "connect":
                    connects.append(args[1])
                elif call in ("socket",) and re.search(r"AF_INET6?\b", args[0]):
                    connects.append("a socket of family " + args[0])
                elif call == "execve":
                    programs.append(unquote(args[0]))
    return changes, connects, programs


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("quit", "close-bonus", "close-result"):
        sys.exit(__doc__)
    binary, scenario = os.path.abspath(sys.argv[1]), sys.argv[2]
    for tool in ("Xvfb", "strace", "xdotool", "pulseaudio", "pactl", "dbus-daemon"):
        if not shutil.which(tool):
            sys.exit(tool + " is not installed")

    top = tempfile.mkdtemp(prefix="strawlot-screen-only-")
    home, runtime, cwd, daemons = (os.path.join(top, d) for d in ("home", "runtime", "cwd", "daemons"))
    for d in (home, runtime, cwd, daemons, os.path.join(runtime, "pulse")):
        os.makedirs(d, mode=0o700)
    bus = os.path.join(runtime, "bus")
    sound = os.path.join(runtime, "pulse", "native")
    helpers, game, passed = [], None, False

    def daemon_env():
        # The user's own daemons share the game's HOME, as in a desktop session: the sound server
        # keeps its cookie in ~/.config/pulse, where the game's libpulse reads it. Were it missing,
        # libpulse would write one there itself.
        env = {k: v for k, v in os.environ.items() if k not in ("PULSE_SERVER", "DBUS_SESSION_BUS_ADDRESS")}
        env.update(HOME=home, XDG_RUNTIME_DIR=daemons, PULSE_RUNTIME_PATH=os.path.join(daemons, "pulse"),
                   PULSE_STATE_PATH=os.path.join(daemons, "state"))
        return env

    try:
        helpers.append(start_xvfb())
        helpers.append(subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + bus],
            env=daemon_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        helpers.append(subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "-n", "--use-pid-file=no", "--system=no", "--high-priority=no",
             "--realtime=no", "--no-cpu-limit=yes", "--exit-idle-time=-1", "--log-target=stderr",
             "-L", "module-null-sink sink_name=strawlot_screen_only",
             "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + sound],
            env=daemon_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        deadline = time.time() + 20
        while not (os.path.exists(bus) and os.path.exists(sound)) and time.time() < deadline:
            time.sleep(0.1)
        if not (os.path.exists(bus) and os.path.exists(sound)):
            fail("the private session bus or sound server did not come up")
        run(["pactl", "info"], env=dict(os.environ, PULSE_SERVER="unix:" + sound), stdout=subprocess.DEVNULL)

        # A desktop session's environment and no more: no Qt or sound settings from the caller.
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "XDG_RUNTIME_DIR": runtime,
               "DISPLAY": os.environ["DISPLAY"], "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + bus,
               "LANG": "C.UTF-8"}
        trace = os.path.join(top, "trace")
        game = subprocess.Popen(
            ["strace", "-f", "-ff", "-qq", "-s", "4096", "-yy", "-o", trace,
             "-e", "trace=%file,%network,%process", binary],
            cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
        screen = Screen()
        play(screen, game, scenario)
        try:
            output = game.communicate(timeout=60)[0].decode(errors="replace")
        except subprocess.TimeoutExpired:
            game.kill()
            fail("the game did not end within a minute of being told to")
        if game.returncode != 0:
            fail("the game ended with status %d:\n%s" % (game.returncode, output))

        changes, connects, programs = read_trace(trace, cwd)
        cache = os.path.join(home, ".cache")
        display = os.environ["DISPLAY"].split(":")[1].split(".")[0]
        allowed_sockets = {'"%s"' % bus, '"%s"' % sound, '"/tmp/.X11-unix/X%s"' % display,
                           '@"/tmp/.X11-unix/X%s"' % display}
        inside = [(c, p) for c, p in changes if p == runtime or p.startswith(runtime + "/")
                  or p == cache or p.startswith(cache + "/")]
        # Device nodes such as /dev/null are not files anyone keeps; shared memory is.
        outside = [(c, p) for c, p in changes if (c, p) not in inside
                   and not (p.startswith("/dev/") and not p.startswith("/dev/shm/"))]
        sockets = sorted({c for c in connects if not any("sun_path=" + s in c for s in allowed_sockets)})
        others = sorted({p for p in programs if p != binary})

        print("scenario %s: ended with status 0" % scenario)
        print("files the game and its libraries changed in $XDG_RUNTIME_DIR and ~/.cache:")
        for c, p in sorted(set(inside)):
            print("  %-9s %s" % (c, p.replace(runtime, "$XDG_RUNTIME_DIR").replace(home, "~")))
        print("sockets connected to:")
        for c in sorted(set(connects)):
            print("  " + c.replace(runtime, "$XDG_RUNTIME_DIR"))
        problems = ["%s %s" % cp for cp in sorted(set(outside))] + \
                   ["connected to " + s for s in sockets] + ["ran " + p for p in others]
        if problems:
            fail("the game reached beyond the screen:\n  " + "\n  ".join(problems))
        if not any(sound in c for c in connects):
            fail("the game never connected to the sound server, so the trace proves less than it should")
        print("PASS")
        passed = True
    finally:
        if game is not None and game.poll() is None:
            os.killpg(game.pid, signal.SIGKILL)
            game.wait(timeout=10)
        for h in reversed(helpers):
            h.send_signal(signal.SIGTERM)
            try:
                h.wait(timeout=10)
            except subprocess.TimeoutExpired:
                h.kill()
        if passed:
            shutil.rmtree(top, ignore_errors=True)
        else:
            print("trace and directories kept in " + top)


if __name__ == "__main__":
    main()
