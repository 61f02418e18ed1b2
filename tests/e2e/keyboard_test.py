#!/usr/bin/env python3
"""End-to-end test of whole games without a mouse: keys alone, with every step read back through the
accessibility bus as a screen reader reads it, and checked against what the window shows.

The game runs with a scripted chance (scripted_strawlot): the first draw is an XL stick, the second
a SHORT one, and every value after that is 0.5, so that the winning sticks are 2, 7, 10, 13 and 15,
no roll turns a stick SHORT or XL, and the bonus picks draw 16 000 points and a normal bonus.

The bus is at-spi2-core's, started by the test inside a private session bus, and the test listens to
every key on it as a screen reader does: the game gets each key only once the bus has passed it on,
sometimes after the keys that followed it have done their work. Without it, its Python
bindings, Xvfb or xdotool the test is skipped, or fails where CI is set. With --gnome the session is
a GNOME desktop's (XDG_CURRENT_DESKTOP=GNOME, XDG_SESSION_TYPE=x11), in which Qt loads its GTK
platform theme: without that theme in the plugin folder given, the test is skipped likewise.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import warnings

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from strawlot_e2e import (BONUS_HEAD_Y, CONTINUE_BUTTON, GREY, GROUPS, HEAD_Y, KIND_ROWS, POINT_ROWS,  # noqa: E402
                          STICK_LEFTS, STICK_TOP, WHITE, Fault, Screen, Strawlot, _die_with_parent, arguments,
                          board_problems, bonus_rect, game_over_problems, red_rows, reported, step, stick_rect,
                          sticks_problems, title_problems, title_screen, which_bar)

SKIPPED = 77
SCRIPT = (0.5, 0.1, 0.1,   # stick 0 wins and rolls 0: XL
          0.5, 0.9, 0.1)   # stick 1 loses to stick 4 and rolls 0: SHORT
WINNERS = (2, 7, 10, 13, 15)  # every value 0.5
LEGEND = (("+10", "-1"), ("+8", "-2"), ("+6", "-3"), ("+4", "-4"), ("DOUBLE", "-10"))
LONG_TEXT = ("LONG STICK (+10 POINTS)", "LONG STICK (+8 POINTS)", "LONG STICK (+6 POINTS)",
             "LONG STICK (+4 POINTS)", "LONG STICK (DOUBLE POINTS)")
MIDDLE_TEXT = "MIDDLE STICK (NO POINTS)"
WAIT = 30  # seconds any one step may take


def skip(why):
    if os.environ.get("CI"):
        print(f"FAILED: {why}", file=sys.stderr)
        sys.exit(1)
    print(f"SKIPPED: {why}")
    sys.exit(SKIPPED)


# The marker crosses the grid and the panel's frame, which the mouse player's checks want whole:
# with the marker on, only the sticks and their heads are judged.
def board_sticks(shown):
    return lambda s: sticks_problems(s, shown, stick_rect, HEAD_Y, 16, "stick")


def bonus_sticks(shown):
    return lambda s: sticks_problems(s, shown, bonus_rect, BONUS_HEAD_Y, 14, "bonus stick")


def game_over_with_marker(s):
    """The game-over screen with the marker's ring around CONTINUE! painted out."""
    x, y, w, h = CONTINUE_BUTTON
    px = Screen(b"\0" * (s.w * s.h * 4), s.w, s.h)
    px.px = s.px[:]
    for row in range(y - 4, y + h + 4):
        for col in range(x - 4, x + w + 4):
            if not (x <= col < x + w and y <= row < y + h):
                px.px[row * s.w + col] = GREY
    return game_over_problems(px)


def group_of(stick):
    return next(g for g, members in enumerate(GROUPS) if stick in members)


# ---- the accessibility bus ------------------------------------------------------------------

class Bus:
    """A private session bus with at-spi2's accessibility bus switched on, as a screen reader
    switches it on, and a listener for focus changes."""

    def __enter__(self):
        launcher = next((p for p in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
                         if os.path.exists(p)), None)
        if not shutil.which("dbus-daemon") or not launcher:
            skip("dbus-daemon or at-spi2-core's bus launcher is not installed")
        try:
            import gi
            gi.require_version("Atspi", "2.0")
        except (ImportError, ValueError) as e:
            skip(f"the accessibility bus's Python bindings are missing ({e}): install python3-pyatspi")
        self.tmp = tempfile.mkdtemp(prefix="strawlot-a11y-")
        address = "unix:path=" + os.path.join(self.tmp, "bus")
        # Set before the bindings load: they find the accessibility bus through the session bus.
        os.environ.update(DBUS_SESSION_BUS_ADDRESS=address, XDG_RUNTIME_DIR=self.tmp)
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       preexec_fn=_die_with_parent)
        try:
            self._switch_on()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _switch_on(self):
        deadline = time.monotonic() + WAIT
        while not os.path.exists(os.path.join(self.tmp, "bus")):
            if time.monotonic() > deadline:
                raise Fault("the private session bus did not come up")
            time.sleep(0.02)
        from gi.repository import Atspi, Gio, GLib
        self.Atspi, self.GLib = Atspi, GLib
        session = Gio.bus_get_sync(Gio.BusType.SESSION)
        for switch in ("IsEnabled", "ScreenReaderEnabled"):
            session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                              GLib.Variant("(ssv)", ("org.a11y.Status", switch, GLib.Variant("b", True))),
                              None, Gio.DBusCallFlags.NONE, WAIT * 1000, None)
        Atspi.init()
        self.game_pid = None
        self.focus_events = []
        self.listener = Atspi.EventListener.new(self._heard)
        self.listener.register("object:state-changed:focused")
        # Every key with any of Shift, Lock, Control, Alt and Num Lock, pressed and released, and
        # each passed on unconsumed: as Orca listens.
        self.keys = Atspi.DeviceListener.new(lambda event: False)
        kinds = (1 << Atspi.EventType.KEY_PRESSED_EVENT) | (1 << Atspi.EventType.KEY_RELEASED_EVENT)
        for modifiers in range(32):
            Atspi.register_keystroke_listener(self.keys, None, modifiers, kinds,
                                              Atspi.KeyListenerSyncType.SYNCHRONOUS
                                              | Atspi.KeyListenerSyncType.CANCONSUME)
        self.pump(1.0)  # the registry passes the new listener on to every application

    def __exit__(self, *exc):
        self.daemon.kill()
        self.daemon.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    def _heard(self, event):
        if event.detail1 == 1:
            self.focus_events.append(event.source)

    def pump(self, seconds=0.0):
        context = self.GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while True:
            while context.iteration(False):
                pass
            if time.monotonic() >= deadline:
                return
            time.sleep(0.005)

    def app(self):
        """The game's application on the bus, named strawlot; a second one of the game's process
        (an empty one, as a toolkit's own bridge in the process makes) hides the game from a
        screen reader."""
        desktop = self.Atspi.get_desktop(0)
        apps = [a for a in (desktop.get_child_at_index(i) for i in range(desktop.get_child_count()))
                if a is not None and a.get_process_id() == self.game_pid]
        if len(apps) > 1:
            raise Fault(f"the game's process has {len(apps)} applications on the accessibility bus: "
                        f"{[(a.get_name(), a.get_child_count()) for a in apps]} (name, windows)")
        if apps and apps[0].get_name() != "strawlot":
            raise Fault(f"the game's application on the accessibility bus is named {apps[0].get_name()!r}")
        return apps[0] if apps else None

    # -- reading one object afresh, as a screen reader does when the focus lands on it

    def read(self, acc):
        acc.clear_cache()
        states = acc.get_state_set()
        actions = []
        if "Action" in acc.get_interfaces():
            with warnings.catch_warnings():  # deprecated for a successor that not every version has
                warnings.simplefilter("ignore", DeprecationWarning)
                actions = [acc.get_action_name(i) for i in range(acc.get_n_actions())]
        # The role by its number, as an Atspi.Role name of this version: "push button" became
        # "button" in at-spi2 2.5x, PUSH_BUTTON staying as another name of the same number.
        return {"role": int(acc.get_role()), "name": acc.get_name(), "description": acc.get_description(),
                "focused": states.contains(self.Atspi.StateType.FOCUSED),
                "focusable": states.contains(self.Atspi.StateType.FOCUSABLE),
                "showing": states.contains(self.Atspi.StateType.SHOWING), "actions": actions}

    def showing(self, role):
        """Name of every showing object of the role (as Atspi.Role names it) in the game's window,
        in tree order."""
        found = []

        def walk(acc):
            for i in range(acc.get_child_count()):
                child = acc.get_child_at_index(i)
                if child is None:
                    continue
                child.clear_cache()
                if child.get_role() == getattr(self.Atspi.Role, role) and \
                        child.get_state_set().contains(self.Atspi.StateType.SHOWING):
                    found.append(child.get_name())
                walk(child)

        app = self.app()
        if app is None:
            raise Fault("the game is not on the accessibility bus")
        walk(app)
        return found


# ---- playing with keys, hearing each step --------------------------------------------------

class Player:
    def __init__(self, game, bus):
        self.game, self.bus = game, bus

    def press(self, key, name, role="PUSH_BUTTON", description=None, what=None):
        """Presses a key and waits for the focus to land on an object of the role and name; returns
        what the bus reports of it."""
        what = what or f"the focus on {name!r} after {key}"
        mark = len(self.bus.focus_events)
        self.game.key(key)
        deadline = time.monotonic() + WAIT
        seen = None
        while True:
            self.bus.pump(0.01)
            if len(self.bus.focus_events) > mark:
                seen = self.bus.read(self.bus.focus_events[-1])
                if seen["name"] == name and seen["focused"]:
                    break
            if time.monotonic() > deadline:
                raise Fault(f"no {what} within {WAIT} s; the bus last reported {seen}")
        if seen["role"] != int(getattr(self.bus.Atspi.Role, role)):
            raise Fault(f"{name!r} has the role number {seen['role']}, not that of {role}")
        if role == "PUSH_BUTTON" and (not seen["focusable"] or "Press" not in seen["actions"]):
            raise Fault(f"{name!r} is not a focusable push button with a Press action: {seen}")
        if description is not None and seen["description"] != description:
            raise Fault(f"{name!r} is described as {seen['description']!r}, not {description!r}")
        return seen

    def press_in_place(self, key, name):
        """Presses a key that must leave the focus where it is."""
        mark = len(self.bus.focus_events)
        self.game.key(key)
        self.bus.pump(0.3)
        if len(self.bus.focus_events) > mark:
            raise Fault(f"{key} moved the focus to {self.bus.read(self.bus.focus_events[-1])['name']!r}")
        if self.bus.read(self.bus.focus_events[-1])["name"] != name:
            raise Fault(f"after {key} the focus is not on {name!r}")

    def label(self, starts):
        """The showing label whose name begins with `starts`, as the bus reports it."""
        names = [n for n in self.bus.showing("LABEL") if n.startswith(starts)]
        if len(names) != 1:
            raise Fault(f"{len(names)} showing labels begin with {starts!r}")
        return names[0]

    def wait_marked(self, stick, other):
        """Waits for the focus marker's white ring around a board stick and its head, and none
        around `other`."""
        def ring(s, i):
            return s.count((STICK_LEFTS[i] - 4, STICK_TOP - 13, 17, 66), WHITE)
        self.game.wait_for(lambda s: [] if ring(s, stick) and not ring(s, other) else ["no marker there alone"],
                           f"the marker around stick {stick} alone", WAIT)


class Round:
    """The test's own count of a round played with every value 0.5 after the script."""

    def __init__(self, points=0):
        self.left = [10] * 5
        self.points = points


def stick_name(stick, left):
    g = group_of(stick)
    members = GROUPS[g]
    draws = "1 draw left" if left == 1 else f"{left} draws left"
    return (f"Group {g + 1} of 5, stick {members.index(stick) + 1} of {len(members)}: "
            f"long {LEGEND[g][0]}, short {LEGEND[g][1]}, {draws}")


def nearest_drawable(rnd, stick):
    """Where the focus goes after acknowledging: the stick itself while its group has draws, else
    the nearest stick of a group with draws, the further one on a tie."""
    candidates = [s for s in range(16) if rnd.left[group_of(s)] > 0]
    return min(candidates, key=lambda s: (abs(s - stick), s < stick)) if candidates else None


def draw(player, rnd, stick, key, text, bar):
    """Draws the focused stick with a key; the drawn stick must take the focus, named by the result
    as the message shows it, with the points of the round as its description."""
    g = group_of(stick)
    rnd.left[g] -= 1
    name = f"{text}, press to continue"
    player.press(key, name, description=f"Points from this round: {rnd.points}",
                 what=f"drawn {bar} stick after drawing stick {stick}")
    s = player.game.grab()
    if which_bar(s) != bar:
        raise Fault(f"the window shows a {which_bar(s)} drawn stick where the bus says {name!r}")
    if player.label(text.split(" (")[0]) != text:
        raise Fault(f"the message does not read {text!r}")


def acknowledge(player, rnd, stick, key="space"):
    """Acknowledges the drawn stick; returns the stick the focus lands on, or None in the bonus round."""
    to = nearest_drawable(rnd, stick)
    if to is None:
        player.press(key, "Bonus stick 1 of 10", what="the first bonus stick after the fiftieth draw")
        player.game.wait_for(bonus_sticks(set(range(14))), "bonus round after the fiftieth draw", WAIT)
        return None
    player.press(key, stick_name(to, rnd.left[group_of(to)]), what=f"stick {to} after acknowledging stick {stick}")
    return to


def play_on(player, rnd, stick, moves=None):
    """Draws and acknowledges with Space until the bonus round; `moves` maps a stick the focus
    lands on to the keys pressed there the first time, each with the stick it takes the focus to."""
    moves = dict(moves or {})
    while stick is not None:
        for key, to in moves.pop(stick, ()):
            player.press(key, stick_name(to, rnd.left[group_of(to)]))
            stick = to
        g = group_of(stick)
        if stick == WINNERS[g]:
            rnd.points = rnd.points * 2 if g == 4 else rnd.points + (10, 8, 6, 4)[g]
            draw(player, rnd, stick, "space", LONG_TEXT[g], "LONG")
        else:
            draw(player, rnd, stick, "space", MIDDLE_TEXT, "MIDDLE")
        stick = acknowledge(player, rnd, stick)


def browse_menu(player, opener, sound="Sounds on"):
    """Opens File by `opener` and goes down and up it with the arrows: the focus lands on each item
    in turn, heard by its name."""
    items = ("Start", sound, "Quit")
    player.press(opener, "Start", role="MENU_ITEM")
    for key, item in (("Down", 1), ("Down", 2), ("Up", 1), ("Up", 0)):
        player.press(key, items[item], role="MENU_ITEM", what=f"the menu item {items[item]!r} after {opener}, {key}")


def leave_menu(player):
    # Each key that closes the menu is let finish before the next: a menu still closing takes the
    # keys that follow.
    player.game.key("Escape")
    player.game.wait_menu_closed(WAIT)


def bonus_round(player, first, first_name, first_prize, verdict, total):
    """Picks the focused first-choice stick and then the stick the focus moves to; returns the
    screen with the verdict."""
    player.press("space", first_name)
    rows = POINT_ROWS if first_prize.endswith("pts") else KIND_ROWS
    s = player.game.wait_for(bonus_sticks(set(range(14)) - {first}), "bonus round after one pick", WAIT)
    if len(red_rows(s, rows)) != 1:
        raise Fault(f"after the pick the prize lists mark {red_rows(s, range(16))}")
    player.press("space", verdict, description=f"16 000 pts, Normal bonus. Total bonus: {total}",
                 what=f"the verdict {verdict!r}")
    return player.game.wait_for(
        lambda s: [] if red_rows(s, POINT_ROWS) == [6] and red_rows(s, KIND_ROWS) == [14]
        else [f"red prizes {red_rows(s, range(16))}"], "16 000 pts and Normal bonus in red", WAIT)


def title_reads_as_one_picture(player):
    images = player.bus.showing("IMAGE")
    if images != ["STRAWLOT"]:
        raise Fault(f"the title screen's pictures read as {images}, not the one title STRAWLOT")
    labels = player.bus.showing("LABEL")
    if not any(n.startswith("Strawlot ") for n in labels) or "Made with C++ and Qt" not in labels:
        raise Fault(f"the credits do not read on the title screen: {labels}")


def main():
    args = arguments(__doc__, lambda p: p.add_argument("--gnome", metavar="PLUGINS",
                                                       help="play in a GNOME session; Qt's plugin folder"))
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            skip(f"{tool} is not installed")
    session, name = {}, "keyboard"
    if args.gnome:
        if not os.path.exists(os.path.join(args.gnome, "platformthemes", "libqgtk3.so")):
            skip("Qt's GTK platform theme is not installed (Debian package qt6-gtk-platformtheme)")
        session, name = {"XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_TYPE": "x11"}, "keyboard-gnome"
    with reported(), Bus() as bus, Strawlot(args.binary, args.artefacts, name, arguments=SCRIPT,
                                            session=session) as game:
        if args.gnome:
            with open(f"/proc/{game.app.pid}/maps") as f:
                if "libqgtk3.so" not in f.read():
                    raise Fault("the game did not load Qt's GTK platform theme: the session is not GNOME's")
        bus.game_pid = game.app.pid
        player = Player(game, bus)
        expected_title = title_screen(args.assets)
        game.wait_for(lambda s: title_problems(s, expected_title), "title screen at start-up", WAIT)
        bus.pump(0.5)
        step("the title screen reads as one title with its credits")
        title_reads_as_one_picture(player)

        step("game 1: F1 puts the focus on the first stick, with no marker")
        rnd = Round()
        player.press("F1", stick_name(0, 10))
        game.wait_for(board_problems, "board after F1", WAIT)
        if game.grab().count((STICK_LEFTS[0] - 4, STICK_TOP - 13, 17, 66), WHITE):
            raise Fault("F1 showed the focus marker")

        step("the arrows, Tab, Shift+Tab, Home and End move among the sticks, with the marker")
        for key, stick in (("Right", 1), ("End", 15), ("shift+Tab", 14), ("Tab", 15), ("Tab", 0), ("Down", 1),
                           ("Up", 0)):
            player.press(key, stick_name(stick, 10))
            player.wait_marked(stick, 0 if stick else 1)
        player.press_in_place("Left", stick_name(0, 10))

        step("Space draws an XL stick; F10 opens File, one Escape leaves it and Space acknowledges the draw")
        rnd.points = 50
        draw(player, rnd, 0, "space", "XL STICK (+50 POINTS)", "XL")
        browse_menu(player, "F10")
        leave_menu(player)
        acknowledge(player, rnd, 0)
        player.press("Right", stick_name(1, rnd.left[0]))
        step("Return draws a SHORT stick; Alt+F opens File, one Escape leaves it and Space acknowledges")
        rnd.points = 49
        draw(player, rnd, 1, "Return", "SHORT STICK (-1 POINT)", "SHORT")
        browse_menu(player, "alt+f")
        leave_menu(player)
        stick = acknowledge(player, rnd, 1)

        step("game 1: Space alone plays the rest of the round, group after group; the keys pass a spent group by")
        play_on(player, rnd, stick, moves={5: [("Right", 6), ("Home", 5), ("shift+Tab", 15), ("Tab", 5)]})
        step("game 1: the bonus value, then the kind and the verdict")
        bonus_round(player, 0, "16 000 pts drawn, bonus stick 1 of 4", "16 000 pts", "Game over!", 16000)
        final = rnd.points + 16000
        player.press("space", "CONTINUE!", description=f"FINAL POINTS : {final}", what="CONTINUE! at game over")
        game.wait_for(game_over_with_marker, "game-over screen", WAIT)
        if player.label("FINAL POINTS") != f"FINAL POINTS : {final}":
            raise Fault(f"the final points do not read FINAL POINTS : {final}")
        game.key("Return")
        game.wait_for(lambda s: title_problems(s, expected_title), "title screen after CONTINUE!", WAIT)

        step("game 2: two groups of winners, the bonus kind first, and the next round")
        rnd = Round()
        player.press("F1", stick_name(0, 10))
        player.press("Right", stick_name(1, 10))
        player.press("Right", stick_name(2, 10))
        play_on(player, rnd, 2, moves={14: [("End", 15), ("Home", 14), ("Tab", 15), ("Tab", 14), ("shift+Tab", 15)]})
        player.press("End", "Bonus stick 4 of 4")
        bonus_round(player, 13, "Normal bonus drawn, bonus stick 1 of 10", "Normal bonus",
                    "You get to the next round!", 16000)
        earlier = rnd.points + 16000
        player.press("space", stick_name(0, 10), what="the first stick of round 2")
        game.wait_for(board_sticks(set(range(16))), "board of round 2", WAIT)
        for label, value in (("Points from earlier rounds", earlier), ("Round number", 2),
                             ("Points from this round", 0)):
            if player.label(label) != f"{label}: {value}":
                raise Fault(f"the score panel does not read {label}: {value}")

        step("game 2, round 2: Space alone to game over and CONTINUE!")
        rnd = Round()
        play_on(player, rnd, 0)
        bonus_round(player, 0, "16 000 pts drawn, bonus stick 1 of 4", "16 000 pts", "Game over!", 16000)
        final = earlier + rnd.points + 16000
        player.press("space", "CONTINUE!", description=f"FINAL POINTS : {final}")
        game.key("space")
        game.wait_for(lambda s: title_problems(s, expected_title), "title screen after the second game", WAIT)

        step("the menu by its keys on the title screen: Alt+F and F10 open File, and each item reads by name")
        browse_menu(player, "alt+f")
        leave_menu(player)
        browse_menu(player, "F10")
        leave_menu(player)
        player.press("alt+f", "Start", role="MENU_ITEM")
        player.press("Down", "Sounds on", role="MENU_ITEM")
        game.key("Return")
        game.wait_menu_closed(WAIT)
        browse_menu(player, "F10", sound="Sounds off")
        leave_menu(player)
        if "File" not in bus.showing("MENU_ITEM"):
            raise Fault("the menu bar's title does not read File")
        # Nothing on the title screen takes Space; the menu bar does not either.
        game.key("space")
        bus.pump(0.5)
        if game._popup() is not None:
            raise Fault("Space after the menu opened the File menu again")
        game.wait_for(lambda s: title_problems(s, expected_title), "title screen after the menu", WAIT)
    print("PASSED")


if __name__ == "__main__":
    main()
