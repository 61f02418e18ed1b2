#!/usr/bin/env python3
"""End-to-end test of how the window meets the desktop: where it opens on screens it fits and on one
it is larger than, and the X11 window class a dock matches against the desktop entry."""

import configparser
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from strawlot_e2e import Fault, Strawlot, arguments, reported, step  # noqa: E402

DESKTOP_ENTRY = "io.github.strawlot.Strawlot.desktop"

# Screen and scale. Along each side the window is centred where it fits; where it is larger than the
# screen, its top-left corner is on the screen's edge, and the menu with it.
PLACES = (
    ((1280, 800), None),
    ((1024, 768), None),
    ((1024, 768), "1.5"),  # 1200 pixels wide: at the left edge, centred from top to bottom
    ((1024, 768), "2"),    # 1600 pixels wide and more than 768 high: in the top-left corner
)


def wanted(screen, size):
    return tuple(max(0, (screen[i] - size[i]) // 2) for i in (0, 1))


def main():
    args = arguments(__doc__)
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(os.path.join(args.assets, DESKTOP_ENTRY))
    wm_class = entry["Desktop Entry"].get("StartupWMClass")
    if not wm_class:
        raise SystemExit(f"FAILED: {DESKTOP_ENTRY} names no StartupWMClass")

    with reported():
        for screen, scale in PLACES:
            session = {"QT_SCALE_FACTOR": scale} if scale else {}
            step(f"a {screen[0]}x{screen[1]} screen, scale {scale or 1}")
            with Strawlot(args.binary, args.artefacts, "desktop", session=session, screen=screen) as game:
                geo = game.window.get_geometry()
                size = (geo.width, geo.height)
                if scale and size[0] <= screen[0] and size[1] <= screen[1]:
                    raise Fault(f"the window is {size[0]}x{size[1]}: not larger than the screen, nothing tested")
                # Placed in the scaled pixels Qt works in: a pixel's worth of rounding either way.
                want = wanted(screen, size)
                if any(abs(game.origin[i] - want[i]) > (2 if scale else 1) for i in (0, 1)) or min(game.origin) < 0:
                    raise Fault(f"the {size[0]}x{size[1]} window opens at {game.origin}, not at {want}")
                step(f"the {size[0]}x{size[1]} window opens at {game.origin}")
                instance, klass = game.window.get_wm_class()
                if klass != wm_class:
                    raise Fault(f"the window's class is {klass!r} (instance {instance!r}), "
                                f"the desktop entry's StartupWMClass {wm_class!r}")
        step(f"the window's class is the desktop entry's StartupWMClass, {wm_class!r}")
    print("PASSED")


if __name__ == "__main__":
    main()
