#!/usr/bin/python3
"""The sound library is loaded when the first game starts, and not before.

Usage: module_loading.py STRAWLOT_BINARY; it starts an Xvfb and a private PulseAudio of its own.

The executable needs neither Qt Multimedia nor libpulse; on the title screen neither (nor the game's
sound module) is mapped into the process, even after it has idled a while; once "Start" is chosen,
the module and libpulse are mapped, and the first result's run is heard whole at the server's null
sink. A server that cannot be started skips the test (status 77), and fails it where CI is set.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from strawlot_e2e import Fault, Strawlot, arguments, board_problems, draw, reported, title_problems, title_screen  # noqa: E402
from sound_servers import PulseAudio, Recording, Unavailable  # noqa: E402

SOUND_LIBRARIES = ("libQt6Multimedia", "libpulse", "libstrawlot-sound")
BEEPS = {"SHORT": 4, "MIDDLE": 9, "LONG": 14, "XL": 19}


def needed(binary):
    out = subprocess.run(["readelf", "-d", binary], capture_output=True, text=True, check=True).stdout
    return [line.split("[", 1)[1].rstrip("]") for line in out.splitlines() if "(NEEDED)" in line]


def mapped(pid):
    with open(f"/proc/{pid}/maps") as f:
        return sorted({os.path.basename(line.split()[-1]) for line in f if ".so" in line})


def sound_mapped(pid):
    return [lib for lib in mapped(pid) if lib.startswith(SOUND_LIBRARIES)]


def main():
    args = arguments(__doc__)
    binary = os.path.abspath(args.binary)
    wrong = [lib for lib in needed(binary) if lib.startswith(SOUND_LIBRARIES)]
    try:
        server = PulseAudio()
        server.__enter__()
    except Unavailable as e:
        print(f"no private pulseaudio: {e}", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") else 77)
    try:
        with reported():
            if wrong:
                raise Fault("the executable needs " + ", ".join(wrong))
            rec = Recording(server)

            def environment(display):
                env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "PULSE_", "XDG_"))}
                env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=server.runtime,
                           HOME=server.home)
                return server.client_env(env)

            with Strawlot(binary, args.artefacts, "module-loading", environment=environment) as game:
                game.wait_for(lambda s: title_problems(s, title_screen(args.assets)), "title screen")
                pid = game.app.pid
                print(f"on the title screen: {len(mapped(pid))} libraries mapped")
                for look in range(2):
                    if sound_mapped(pid):
                        raise Fault("on the title screen the game maps " + ", ".join(sound_mapped(pid)))
                    time.sleep(1)
                game.key("F1")
                game.wait_for(board_problems, "board after F1")
                deadline = time.monotonic() + 30
                while not all(any(lib.startswith(want) for lib in sound_mapped(pid))
                              for want in ("libstrawlot-sound.so", "libpulse.so")):
                    if time.monotonic() > deadline:
                        raise Fault("30 s after Start the game maps only " + ", ".join(sound_mapped(pid)))
                    time.sleep(0.05)
                print("after Start: " + ", ".join(sound_mapped(pid)))
                mark = rec.now()
                bar, _ = draw(game, 0)
                deadline = time.monotonic() + 30
                while not (len(rec.bursts(mark)) >= BEEPS[bar] and rec.quiet_since() > 300):
                    if time.monotonic() > deadline:
                        raise Fault(f"the {bar} run was not heard whole within 30 s: "
                                    f"{len(rec.bursts(mark))} bursts")
                    time.sleep(0.05)
                heard = len(rec.bursts(mark))
                if heard != BEEPS[bar]:
                    raise Fault(f"the {bar} run held {heard} bursts, not {BEEPS[bar]}")
                print(f"the first result, {bar}, was heard whole: {heard} bursts")
            rec.stop()
            print("PASS")
    finally:
        server.stop()


if __name__ == "__main__":
    main()
