#!/usr/bin/env python3
"""End-to-end test of the game under desktop themes: a whole game played with the mouse in a session
without a theme, then in sessions with the GTK platform theme (Adwaita, light and dark, as GNOME
sets it) and with qt6ct's dark colour scheme and another font (as a KDE or qt6ct user sets them).
The title, the board, a result, every bonus panel and verdict and the game-over screen must be the
same to the pixel in each; only the menu bar may follow the desktop, and must, so that the theme is
known to have reached the game.

The game runs with a scripted chance (scripted_strawlot, every value 0.5), started as the game
starts: the first round, all long sticks, reaches the next round, and the game ends after the second. A theme whose plugin is not installed is skipped, or fails where CI is set.
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from strawlot_e2e import (CLIENT_H, CLIENT_W, Fault, Strawlot, after_verdict, arguments,  # noqa: E402
                          game_over_problems, play_round, reported, settle_bonus, start_board, step, title_problems,
                          title_screen)

SKIPPED = 77
MAX_ROUNDS = 10
WINNERS = (2, 7, 10, 13, 15)  # each group's winning stick while every value is 0.5
QT6CT_CONF = """[Appearance]
color_scheme_path={colours}
custom_palette=true
style=Fusion

[Fonts]
fixed="DejaVu Sans Mono,11,-1,5,50,0,0,0,0,0"
general="DejaVu Serif,11,-1,5,50,0,0,0,0,0"
"""


def gtk(theme):
    return {"XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_TYPE": "x11", "GTK_THEME": theme}


def qt6ct(config_home):
    """A qt6ct user's session: its colour scheme "darker" and DejaVu Serif 11 for every text."""
    folder = os.path.join(config_home, "qt6ct")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "qt6ct.conf"), "w") as f:
        f.write(QT6CT_CONF.format(colours="/usr/share/qt6ct/colors/darker.conf"))
    return {"QT_QPA_PLATFORMTHEME": "qt6ct"}


def play(args, name, session):
    """Plays a game to its end; returns its screens by name, the menu bar, and the libraries the
    game had mapped."""
    screens = {}
    with Strawlot(args.binary, args.artefacts, name, session=session) as game:
        screens["title"] = game.wait_for(lambda s: title_problems(s, title_screen(args.assets)), "title screen")
        screens["board"] = start_board(game)

        def first_result(group, n, stick, bar, screen):
            if (group, n) == (0, 0):
                screens["result"] = screen

        for r in range(1, MAX_ROUNDS + 1):
            # The first round draws only winners, for points that reach the next round; then
            # each group's sticks in turn, to game over.
            pick = (lambda g, n: WINNERS[g]) if r == 1 else None
            screens[f"bonus panel, round {r}"] = play_round(game, after=first_result, pick=pick)
            screens[f"verdict, round {r}"] = settle_bonus(game, 4, 13)
            if after_verdict(game) == "game over":
                break
        else:
            raise Fault(f"the game was not over after {MAX_ROUNDS} rounds")
        screens["game over"] = game.wait_for(game_over_problems, "game-over screen")
        menu = game.menu_bar()
        with open(f"/proc/{game.app.pid}/maps") as f:
            maps = f.read()
    return screens, menu, maps


def main():
    args = arguments(__doc__, lambda p: p.add_argument("--plugins", required=True,
                                                       help="Qt's plugin folder, where the platform themes are"))
    config_home = tempfile.mkdtemp(prefix="strawlot-themes-")
    themes = (("GTK Adwaita", gtk("Adwaita"), "libqgtk3.so", "qt6-gtk-platformtheme"),
              ("GTK Adwaita:dark", gtk("Adwaita:dark"), "libqgtk3.so", "qt6-gtk-platformtheme"),
              ("qt6ct darker", qt6ct(config_home), "libqt6ct.so", "qt6ct"))
    missing = sorted({package for _, _, plugin, package in themes
                      if not os.path.exists(os.path.join(args.plugins, "platformthemes", plugin))})
    if missing:
        why = f"the platform themes are not installed (Debian packages {' '.join(missing)})"
        if os.environ.get("CI"):
            print(f"FAILED: {why}", file=sys.stderr)
            sys.exit(1)
        print(f"SKIPPED: {why}")
        sys.exit(SKIPPED)

    with reported():
        step("a game without a desktop theme")
        plain, plain_menu, _ = play(args, "themes-none", {"XDG_CONFIG_HOME": config_home})
        step(f"screens: {', '.join(plain)}")
        for name, session, plugin, _ in themes:
            step(f"the same game under {name}")
            slug = name.replace(" ", "-").replace(":", "-")
            screens, menu, maps = play(args, f"themes-{slug}", {"XDG_CONFIG_HOME": config_home, **session})
            if plugin not in maps:
                raise Fault(f"{plugin} was not loaded: the session is not the one meant")
            if menu == plain_menu:
                raise Fault(f"the menu bar under {name} is the one without a theme: the theme did not reach the game")
            if list(screens) != list(plain):
                raise Fault(f"under {name} the game went {list(screens)}, without a theme {list(plain)}")
            for screen, picture in screens.items():
                differ = sum(a != b for a, b in zip(picture.px, plain[screen].px))
                print(f"   {name}, {screen}: {differ} of {CLIENT_W * CLIENT_H} pixels differ", flush=True)
                if differ:
                    if args.artefacts:
                        for which, p in (("themed", picture), ("plain", plain[screen])):
                            p.save(os.path.join(args.artefacts, f"themes-{slug}-{screen.replace(' ', '-')}-{which}.png"))
                    raise Fault(f"under {name} the {screen} screen differs from the one without a theme "
                                f"in {differ} pixels")
    shutil.rmtree(config_home, ignore_errors=True)
    print("PASSED")


if __name__ == "__main__":
    main()
