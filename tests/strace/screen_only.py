#!/usr/bin/python3
"""Plays Strawlot under strace on an X server and shows it touches nothing but the screen.

Usage: screen_only.py STRAWLOT_BINARY SCENARIO; it starts an Xvfb of its own.
SCENARIO is one of: quit (a whole game, then File > Quit), close-bonus (the window closed in the
bonus round), close-result (the window closed while a result shows).

The game runs as in a desktop session of its own: HOME and XDG_RUNTIME_DIR are fresh temporary
directories, a private session bus listens at $XDG_RUNTIME_DIR/bus and a private pulseaudio at
$XDG_RUNTIME_DIR/pulse/native. From the trace the test finds every file the game or its libraries
created, wrote, renamed or removed, every file they read, every socket they connected to and every
program they ran; any change outside ~/.cache (in $XDG_RUNTIME_DIR too; device nodes such as
/dev/null aside), a read outside the system's folders and the session's but of the game's sound
module (which it must load), any socket but the display, the bus and the sound server, and any
program at all fails it. ~/.cache is left to the libraries beneath Qt: on a fresh Debian 13, Mesa's
shader cache appears there. The game must end with status 0.
"""

import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from strawlot_e2e import (CONTINUE_BUTTON, Fault, Strawlot, after_verdict, arguments, draw,  # noqa: E402
                          game_over_problems, play_round, reported, settle_bonus, start_board, title_problems,
                          title_screen)

SCENARIOS = ("quit", "close-bonus", "close-result")
WAIT = 60  # seconds any one thing on screen may take, under strace


def play(game, scenario, expected_title):
    """Plays the scenario up to the close or the Quit."""
    game.wait_for(lambda s: title_problems(s, expected_title), "title screen at start-up", WAIT)
    start_board(game, WAIT)
    if scenario == "close-result":
        draw(game, 10)
        return game.close_by_frame()
    play_round(game)
    if scenario == "close-bonus":
        return game.close_by_frame()
    settle_bonus(game, 0, 10)
    outcome = after_verdict(game)
    print("the round ended in " + ("a next round" if outcome == "board" else "game over"), flush=True)
    if outcome == "game over":
        game.wait_for(game_over_problems, "game-over screen", WAIT)
        game.click(CONTINUE_BUTTON[0] + CONTINUE_BUTTON[2] // 2, CONTINUE_BUTTON[1] + CONTINUE_BUTTON[3] // 2)
        game.wait_for(lambda s: title_problems(s, expected_title), "title screen after CONTINUE!", WAIT)
    game.open_menu(WAIT)
    game.click_menu_item(2)  # Quit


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
    """(changes, reads, connects, programs): successful file changes, files opened only to read,
    socket connections and execs."""
    changes, reads, connects, programs = [], [], [], []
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
                    path = resolve(None, unquote(args[0]), cwd)
                    (changes if any(f in flags for f in WRITE_FLAGS) else reads).append((call, path))
                elif call in ("openat", "openat2"):
                    path = resolve(args[0], unquote(args[1]), cwd)
                    (changes if any(f in args[2] for f in WRITE_FLAGS) else reads).append((call, path))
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
    return changes, reads, connects, programs


def fail(why):
    raise Fault(why)


def main():
    args = arguments(__doc__, lambda p: p.add_argument("scenario", choices=SCENARIOS))
    binary, scenario = os.path.abspath(args.binary), args.scenario
    for tool in ("strace", "pulseaudio", "pactl", "dbus-daemon"):
        if not shutil.which(tool):
            sys.exit(tool + " is not installed")

    top = tempfile.mkdtemp(prefix="strawlot-screen-only-")
    home, runtime, cwd, daemons = (os.path.join(top, d) for d in ("home", "runtime", "cwd", "daemons"))
    for d in (home, runtime, cwd, daemons, os.path.join(runtime, "pulse")):
        os.makedirs(d, mode=0o700)
    bus = os.path.join(runtime, "bus")
    sound = os.path.join(runtime, "pulse", "native")
    trace = os.path.join(top, "trace")
    helpers, passed = [], False

    def daemon_env():
        # The user's own daemons share the game's HOME, as in a desktop session: the sound server
        # keeps its cookie in ~/.config/pulse, where the game's libpulse reads it. Were it missing,
        # libpulse would write one there itself.
        env = {k: v for k, v in os.environ.items() if k not in ("PULSE_SERVER", "DBUS_SESSION_BUS_ADDRESS")}
        env.update(HOME=home, XDG_RUNTIME_DIR=daemons, PULSE_RUNTIME_PATH=os.path.join(daemons, "pulse"),
                   PULSE_STATE_PATH=os.path.join(daemons, "state"))
        return env

    def session_env(display):
        # A desktop session's environment and no more: no Qt or sound settings from the caller.
        return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "XDG_RUNTIME_DIR": runtime,
                "DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + bus,
                "LANG": "C.UTF-8"}

    try:
        with reported():
            helpers.append(subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + bus],
                env=daemon_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            helpers.append(subprocess.Popen(
                ["pulseaudio", "--daemonize=no", "-n", "--use-pid-file=no", "--system=no", "--high-priority=no",
                 "--realtime=no", "--no-cpu-limit=yes", "--exit-idle-time=-1", "--log-target=stderr",
                 "-L", "module-null-sink sink_name=strawlot_screen_only",
                 "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + sound],
                env=daemon_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            deadline = time.monotonic() + 20
            while not (os.path.exists(bus) and os.path.exists(sound)) and time.monotonic() < deadline:
                time.sleep(0.1)
            if not (os.path.exists(bus) and os.path.exists(sound)):
                fail("the private session bus or sound server did not come up")
            subprocess.run(["pactl", "info"], env=dict(os.environ, PULSE_SERVER="unix:" + sound),
                           stdout=subprocess.DEVNULL, check=True, timeout=30)

            strace = ["strace", "-f", "-ff", "-qq", "-s", "4096", "-yy", "-o", trace,
                      "-e", "trace=%file,%network,%process"]
            os.chdir(cwd)
            with Strawlot(binary, args.artefacts, "strace-" + scenario, strace, session_env) as game:
                play(game, scenario, title_screen(args.assets))
                status = game.exit_status(WAIT)
                display = game.display_name.lstrip(":").split(".")[0]
            if status != 0:
                fail("the game ended with status %d" % status)

            changes, reads, connects, programs = read_trace(trace, cwd)
            allowed_sockets = {'"%s"' % bus, '"%s"' % sound, '"/tmp/.X11-unix/X%s"' % display,
                               '@"/tmp/.X11-unix/X%s"' % display}
            cache = os.path.join(home, ".cache")
            cached = [(c, p) for c, p in changes if p == cache or p.startswith(cache + "/")]
            # Device nodes such as /dev/null are not files anyone keeps; shared memory is.
            written = [(c, p) for c, p in changes if (c, p) not in cached
                       and not (p.startswith("/dev/") and not p.startswith("/dev/shm/"))]
            sockets = sorted({c for c in connects if not any("sun_path=" + s in c for s in allowed_sockets)})
            others = sorted({p for p in programs if p != binary})
            # Of the game's own files it reads one, its sound module, beside the executable; what
            # Qt, X, fontconfig and libpulse read comes from the system and the user's session.
            module = os.path.normpath(os.path.join(os.path.dirname(binary), "..", "lib", "strawlot",
                                                   "libstrawlot-sound.so"))
            system = ("/usr/", "/etc/", "/lib/", "/lib64/", "/proc/", "/sys/", "/dev/", "/var/cache/fontconfig/",
                      runtime + "/", cache + "/", os.path.join(home, ".config") + "/")
            read_elsewhere = sorted({p for _, p in reads if p != runtime and not p.startswith(system)} - {module})

            print("scenario %s: ended with status 0" % scenario)
            print("files the game and its libraries changed in ~/.cache:")
            for c, p in sorted(set(cached)):
                print("  %-9s %s" % (c, p.replace(home, "~")))
            print("sockets connected to:")
            for c in sorted(set(connects)):
                print("  " + c.replace(runtime, "$XDG_RUNTIME_DIR"))
            problems = ["%s %s" % (c, p.replace(runtime, "$XDG_RUNTIME_DIR").replace(home, "~"))
                        for c, p in sorted(set(written))] + \
                       ["connected to " + s for s in sockets] + ["ran " + p for p in others] + \
                       ["read " + p for p in read_elsewhere]
            if problems:
                fail("the game reached beyond the screen:\n  " + "\n  ".join(problems))
            if not any(sound in c for c in connects):
                fail("the game never connected to the sound server, so the trace proves less than it should")
            if module not in {p for _, p in reads}:
                fail("the game never loaded its sound module " + module)
            print("PASS")
            passed = True
    finally:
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
