"""The end-to-end harness: Strawlot under its own Xvfb, played with real X input and judged by its pixels."""

import argparse
import contextlib
import ctypes
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from array import array

try:
    from Xlib import X, display, error as xerror
    from Xlib.protocol import event as xevent
except ImportError:  # the message names the package, not a Python traceback
    sys.exit("python3-xlib is missing: install the Debian package python3-xlib")

# ---- what the player sees, in client-area pixels ------------------------------------------

CLIENT_W, CLIENT_H = 800, 450

YELLOW = 0xFFFF00
BLACK = 0x000000
GREY = 0x808080
BROWN = 0x453837
WHITE = 0xFFFFFF
GREEN = 0x00FF00
RED = 0xFF0000

STICK_LEFTS = (60, 84, 108, 132, 156, 216, 240, 264, 288, 372, 396, 420, 528, 552, 672, 696)
STICK_TOP, STICK_W, STICK_H = 224, 9, 49
HEAD_Y = 220
GROUPS = ((0, 1, 2, 3, 4), (5, 6, 7, 8), (9, 10, 11), (12, 13), (14, 15))
DRAWS_PER_GROUP = 10
ALL_STICKS = frozenset(range(16))


def group_of(stick):
    return next(g for g, members in enumerate(GROUPS) if stick in members)


# The drawn stick lies at y 112..120; its extent is the class, its head sits left of it.
BAR_Y, BAR_H, BAR_HEAD_Y = 112, 9, 116
BARS = {  # class: (first x, last x, head centre x)
    "SHORT": (336, 472, 332),
    "MIDDLE": (264, 544, 260),
    "LONG": (192, 616, 188),
    "XL": (48, 760, 44),
}
# Everything between the big title and the message line belongs to the drawn stick alone.
BAR_BAND = (32, 104, 744, 22)

BONUS_LEFTS = tuple(216 + 16 * i for i in range(10)) + (480, 496, 512, 528)
BONUS_TOP, BONUS_HEAD_Y = 256, 252
ALL_BONUS = frozenset(range(14))
# The prize lists: row 0 and row 11 are the headings, 1..10 the bonus points, 12..15 the kinds.
CHANCE_RECTS = ((8, 120, 97, 17),) + tuple((8, 128 + 16 * i, 97, 17) for i in range(1, 11)) + tuple(
    (696, top, 97, 17) for top in (120, 144, 160, 176, 192))
POINT_ROWS = range(1, 11)
KIND_ROWS = range(12, 16)

VERDICT_BUTTON = (696, 272, 97, 33)
CONTINUE_BUTTON = (320, 152, 161, 21)
MESSAGE = (184, 128, 433, 17)
BIG_TITLE = (8, 8, 785, 81)
TOTAL_LABELS = (696, 224, 97, 33)
BONUS_HEADINGS = ((184, 176, 217, 17), (400, 176, 217, 17))
CREDITS = ((40, 416, 129, 25), (536, 416, 225, 25))


def counter_rect(group):
    return (40 + 144 * group, 176, 145, 17)


# One-pixel lines as rectangles.
GRID_LINES = tuple((40, y, 721, 1) for y in (176, 192, 272, 288, 304)) + tuple(
    (x, 176, 1, 129) for x in (40, 184, 328, 472, 616, 760)) + tuple(
    (x, 272, 1, 33) for x in (112, 256, 400, 544, 688))
SCORE_LINES = tuple((40, y, 721, 1) for y in range(320, 401, 16)) + tuple(
    (x, 320, 1, 81) for x in (40, 280, 760))
BONUS_LINES = ((184, 176, 433, 1), (184, 192, 433, 1), (184, 304, 433, 1),
               (184, 176, 1, 129), (400, 176, 1, 129), (616, 176, 1, 129))

# Title pictures bottom to top, each drawn over the ones before where they overlap.
TITLE_PICTURES = (("title1.png", 112, 8), ("title2.png", 152, 104), ("title3.png", 208, 200),
                  ("viiva.png", 656, 48))

# ---- pixels --------------------------------------------------------------------------------


class Screen:
    """One grab of the client area, pixels as 0xRRGGBB."""

    def __init__(self, bgrx, width=CLIENT_W, height=CLIENT_H):
        data = bytearray(bgrx)
        data[3::4] = bytes(len(data) // 4)  # the pad byte of a 24-bit visual is undefined
        self.w, self.h = width, height
        self.px = array("I")
        assert self.px.itemsize == 4 and sys.byteorder == "little"
        self.px.frombytes(bytes(data))

    def at(self, x, y):
        return self.px[y * self.w + x]

    def rows(self, rect):
        x, y, w, h = rect
        for row in range(y, y + h):
            start = row * self.w + x
            yield self.px[start:start + w]

    def count(self, rect, colour):
        return sum(r.count(colour) for r in self.rows(rect))

    def all(self, rect, colour):
        return self.count(rect, colour) == rect[2] * rect[3]

    def cut(self, rect):
        return b"".join(r.tobytes() for r in self.rows(rect))

    def rgb(self):
        raw = array("I", self.px).tobytes()
        out = bytearray(len(raw) // 4 * 3)
        out[0::3], out[1::3], out[2::3] = raw[2::4], raw[1::4], raw[0::4]
        return bytes(out)

    def save(self, path):
        write_png(path, self.w, self.h, self.rgb())


def write_png(path, width, height, rgb):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    stride = width * 3
    raw = b"".join(b"\x01" + _sub_filter(rgb[y * stride:(y + 1) * stride]) for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def _sub_filter(line):
    # Flat colour runs become zeros, which is most of what makes these pictures small.
    prev = b"\x00\x00\x00" + line[:-3]
    return bytes((a - b) & 0xFF for a, b in zip(line, prev))


def read_png(path):
    """Width, height and 0xRRGGBB pixels of an 8-bit RGB or RGBA PNG without interlace."""
    with open(path, "rb") as f:
        blob = f.read()
    if blob[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    pos, idat = 8, []
    while pos < len(blob):
        length, tag = struct.unpack(">I4s", blob[pos:pos + 8])
        body = blob[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat.append(body)
        pos += 12 + length
    if depth != 8 or ctype not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlace is read here")
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    prev = bytearray(stride)
    px = array("I")
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        px.extend((line[i] << 16) | (line[i + 1] << 8) | line[i + 2] for i in range(0, stride, bpp))
        prev = line
    return width, height, px


# ---- what each screen must look like -------------------------------------------------------
# Each function returns what is wrong with a screen, nothing when it is as expected, so that a
# wait can poll it and a failed wait can say what it last saw.

def _disc(cx, cy, r2):
    return [(cx + dx, cy + dy) for dy in range(-6, 7) for dx in range(-6, 7) if dx * dx + dy * dy <= r2]


def _inside(x, y, rect):
    return rect is not None and rect[0] <= x < rect[0] + rect[2] and rect[1] <= y < rect[1] + rect[3]


def head_problems(s, name, cx, cy, under=None):
    """A solid black disc of radius 5 centred on (cx, cy), and nothing black just outside it;
    `under` is the stick drawn over part of it."""
    inner = set(_disc(cx, cy, 25))
    wrong = [p for p in inner if not _inside(*p, under) and s.at(*p) != BLACK]
    spill = [p for p in _disc(cx, cy, 40) if p not in inner and s.at(*p) == BLACK]
    out = []
    if wrong:
        out.append(f"{name} head at ({cx},{cy}) is not a whole black disc ({len(wrong)} pixels off, e.g. {wrong[0]})")
    if spill:
        out.append(f"{name} head at ({cx},{cy}) spills black outside its disc, e.g. at {spill[0]}")
    return out


def no_head_problems(s, name, cx, cy):
    black = [p for p in _disc(cx, cy, 40) if s.at(*p) == BLACK]
    return [f"{name} head at ({cx},{cy}) is still painted ({len(black)} black pixels)"] if black else []


def lines_problems(s, name, lines, colour):
    return [f"{name} line {r} is not whole" for r in lines if not s.all(r, colour)]


def _overlap(a, b):
    w = min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])
    h = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    return max(w, 0) * max(h, 0)


def stick_rect(i):
    return (STICK_LEFTS[i], STICK_TOP, STICK_W, STICK_H)


def bonus_rect(i):
    return (BONUS_LEFTS[i], BONUS_TOP, STICK_W, STICK_H)


def sticks_problems(s, shown, rect_of, head_y, count, name):
    out = []
    for i in range(count):
        rect = rect_of(i)
        cx = rect[0] + 4
        if i in shown:
            if not s.all(rect, YELLOW):
                out.append(f"{name} {i} is not a whole yellow 9x49 stick at {rect[:2]}")
            out += head_problems(s, f"{name} {i}", cx, head_y, under=rect)
        else:
            # The grid line under the sticks' feet stays when a stick goes.
            if not s.all(rect[:3] + (STICK_H - 1,), GREY):
                out.append(f"{name} {i} still shows at {rect[:2]}")
            out += no_head_problems(s, f"{name} {i}", cx, head_y)
    return out


def bar_problems(s, bar):
    """Exactly the drawn stick `bar` (a class name, or None for none) and its head in the band."""
    band_area = BAR_BAND[2] * BAR_BAND[3]
    yellow, black = s.count(BAR_BAND, YELLOW), s.count(BAR_BAND, BLACK)
    if bar is None:
        return [] if yellow == black == 0 else [f"a drawn stick shows ({yellow} yellow, {black} black pixels)"]
    x1, x2, hx = BARS[bar]
    rect = (x1, BAR_Y, x2 - x1 + 1, BAR_H)
    head = [p for p in _disc(hx, BAR_HEAD_Y, 25) if not _inside(*p, rect)]
    out = []
    if not s.all(rect, YELLOW) or yellow != rect[2] * rect[3]:
        out.append(f"the {bar} drawn stick is not alone and whole at x {x1}..{x2}")
    out += head_problems(s, f"{bar} drawn stick", hx, BAR_HEAD_Y, under=rect)
    if black != len(head):
        out.append(f"{black - len(head)} black pixels in the drawn-stick band beside the {bar} head")
    if s.count(BAR_BAND, GREY) != band_area - yellow - black:
        out.append("the drawn-stick band holds colours other than grey, yellow and black")
    return out


def which_bar(s):
    """The class whose drawn stick lies on row 116, judged by where its yellow begins and ends."""
    row = next(s.rows((0, BAR_HEAD_Y, CLIENT_W, 1)))
    xs = [x for x, v in enumerate(row) if v == YELLOW]
    for name, (x1, x2, _) in BARS.items():
        if xs and xs[0] == x1 and xs[-1] == x2:
            return name
    return None


def board_problems(s, shown=ALL_STICKS, bar=None):
    out = sticks_problems(s, shown, stick_rect, HEAD_Y, 16, "stick")
    out += lines_problems(s, "grid", GRID_LINES, YELLOW)
    out += lines_problems(s, "score panel", SCORE_LINES, YELLOW)
    out += bar_problems(s, bar)
    return out


def title_problems(s, expected):
    """`expected` is the title screen composed from the pictures; the credits are checked apart."""
    out = []
    wrong = [i for i, v in enumerate(expected) if v is not None and s.px[i] != v]
    if wrong:
        y, x = divmod(wrong[0], CLIENT_W)
        out.append(f"{len(wrong)} pixels differ from the title pictures on brown, first at ({x},{y}): "
                   f"{s.px[wrong[0]]:06x} for {expected[wrong[0]]:06x}")
    for rect in CREDITS:
        if s.count(rect, GREEN) < 20:
            out.append(f"the credit at {rect[:2]} shows no green text")
        if s.count(rect, GREEN) + s.count(rect, BROWN) < rect[2] * rect[3] // 2:
            out.append(f"the credit at {rect[:2]} is not green on brown")
    if s.count((0, 0, CLIENT_W, CLIENT_H), YELLOW):
        out.append("yellow shows on the title screen")
    if s.count((0, 0, CLIENT_W, CLIENT_H), BLACK):
        out.append("a black head shows on the title screen")
    return out


def title_screen(assets_dir):
    """What the title screen must show, pixel for pixel, with None on the credits."""
    expected = [BROWN] * (CLIENT_W * CLIENT_H)
    for name, left, top in TITLE_PICTURES:
        w, h, px = read_png(os.path.join(assets_dir, name))
        for y in range(h):
            expected[(top + y) * CLIENT_W + left:(top + y) * CLIENT_W + left + w] = px[y * w:(y + 1) * w]
    for x, y, w, h in CREDITS:
        for row in range(y, y + h):
            expected[row * CLIENT_W + x:row * CLIENT_W + x + w] = [None] * w
    return expected


def _pixels(s, rect, test):
    return sum(1 for row in s.rows(rect) for v in row if test(v >> 16, (v >> 8) & 0xFF, v & 0xFF))


def white_text(s, rect):
    # Smoothed glyphs reach pure white in few pixels; near white is text all the same.
    return _pixels(s, rect, lambda r, g, b: min(r, g, b) >= 200) >= 5


def red_text(s, rect):
    return _pixels(s, rect, lambda r, g, b: r >= 200 and g <= 80 and b <= 80) >= 5


def bonus_problems(s, shown=ALL_BONUS, verdict=False):
    out = sticks_problems(s, shown, bonus_rect, BONUS_HEAD_Y, 14, "bonus stick")
    for i in range(16):
        # Above the bonus sticks' heads; a prize list and a bonus line cross some of these.
        rect = (STICK_LEFTS[i], STICK_TOP, STICK_W, 22)
        if s.count(rect, YELLOW) != sum(_overlap(rect, line) for line in BONUS_LINES):
            out.append(f"stick {i} still shows in the bonus round")
        out += no_head_problems(s, f"stick {i}", STICK_LEFTS[i] + 4, HEAD_Y)
    out += lines_problems(s, "bonus", BONUS_LINES, YELLOW)
    for rect in ((110, 196, 70, 108), (620, 196, 70, 108)):
        if not s.all(rect, GREY):
            out.append(f"the board grid still shows around {rect[:2]}")
    for i, rect in enumerate(CHANCE_RECTS):
        if not white_text(s, rect) and not red_text(s, rect):
            out.append(f"prize list row {i} shows no text")
    for rect in BONUS_HEADINGS:
        if s.count(rect, BLACK) < 5:
            out.append(f"the bonus heading at {rect[:2]} shows no text")
    out += verdict_problems(s, verdict)
    return out


def verdict_problems(s, shown):
    grey = s.count(VERDICT_BUTTON, GREY)
    area = VERDICT_BUTTON[2] * VERDICT_BUTTON[3]
    if shown and grey > area // 3:
        return ["the verdict button does not show"]
    if not shown and grey != area:
        return ["the verdict button shows before both picks"]
    if shown and not (white_text(s, TOTAL_LABELS)):
        return ["the total bonus does not show with the verdict"]
    return []


def red_rows(s, rows):
    return [i for i in rows if red_text(s, CHANCE_RECTS[i])]


def game_over_problems(s):
    out = []
    button = s.count(CONTINUE_BUTTON, GREY)
    if button > CONTINUE_BUTTON[2] * CONTINUE_BUTTON[3] // 3:
        out.append("the CONTINUE! button does not show")
    elif s.count(CONTINUE_BUTTON, BLACK) < 5:
        out.append("the CONTINUE! button has no caption")
    if not white_text(s, MESSAGE):
        out.append("the final points do not show")
    # Below the big title only the message, the button and the credits may differ from grey.
    keep = (MESSAGE, CONTINUE_BUTTON) + CREDITS
    stray = 0
    for y in range(BIG_TITLE[1] + BIG_TITLE[3], CLIENT_H):
        row = s.px[y * CLIENT_W:(y + 1) * CLIENT_W]
        if row.count(GREY) == CLIENT_W:
            continue
        stray += sum(1 for x, v in enumerate(row) if v != GREY and not any(_inside(x, y, r) for r in keep))
    if stray:
        out.append(f"{stray} pixels of sticks, lines or lists still show on the game-over screen")
    return out


# ---- the game under its own X server -------------------------------------------------------

class Fault(AssertionError):
    """What the player would see go wrong."""


def _die_with_parent():
    # A test killed by its runner's timeout must not leave its X server or game behind.
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


class Strawlot:
    """The game started under a private Xvfb; use as a context manager."""

    def __init__(self, binary, artefacts=None, name="e2e", wrapper=(), environment=None, arguments=(),
                 session=None, screen=(1280, 800)):
        """`wrapper` goes before the binary on the command line (a tracer, say), `arguments` after
        it; `environment`, given the display's name, returns the whole environment of the game and
        of xdotool; `session` holds variables a desktop session sets, added to the harness's own
        environment; `screen` is the X screen's size."""
        self.binary = binary
        self.arguments = [str(a) for a in arguments]
        self.artefacts = artefacts
        self.name = name
        self.wrapper = list(wrapper)
        self.environment = environment
        self.session = dict(session or {})
        self.screen = screen
        self.xvfb = self.app = None
        self.tmp = tempfile.mkdtemp(prefix="strawlot-e2e-")
        self.last = None
        # With STRAWLOT_E2E_SCREENS set to a folder, every screen a wait accepts is kept there in
        # turn, <name>-001.png and on, so that two builds' games can be compared screen by screen
        # (compare_screens.py).
        self.screens = os.environ.get("STRAWLOT_E2E_SCREENS")
        self.screens_kept = 0

    # -- start and stop

    def __enter__(self):
        for tool in ("Xvfb", "xdotool"):
            if not shutil.which(tool):
                raise Fault(f"{tool} is not installed")
        self._start_xvfb()
        self.start_game()
        return self

    def __exit__(self, kind, value, tb):
        if kind is None and self.app is not None and self.app.poll() is None:
            self.end()
        if kind is not None and self.last is not None and self.artefacts:
            path = os.path.join(self.artefacts, f"{self.name}-failure.png")
            self.last.save(path)
            print(f"last screen saved to {path}", file=sys.stderr)
        for proc in (self.app, self.xvfb):
            if proc is not None and proc.poll() is None:
                proc.kill()
                proc.wait()
        if self.app is not None and kind is not None:
            with open(os.path.join(self.tmp, "game.log"), errors="replace") as f:
                log = f.read().strip()
            if log:
                print("the game said:\n" + log, file=sys.stderr)
        shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    def end(self):
        """Ends a game that played through as a session ends it, with SIGTERM: it must close with
        status 0 and say nothing (a sanitizer build reports its leaks here)."""
        self.app.terminate()
        status = self.exit_status(60)
        with open(os.path.join(self.tmp, "game.log"), errors="replace") as f:
            said = f.read().strip()
        if status != 0:
            raise Fault(f"the game ended with status {status} on SIGTERM; it said:\n{said[-6000:]}")

    def _start_xvfb(self):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % self.screen, "-nolisten", "tcp", "-noreset"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        os.close(w)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n"):
            if not select.select([r], [], [], max(0.0, deadline - time.monotonic()))[0]:
                raise Fault("Xvfb did not start within 30 s")
            chunk = os.read(r, 16)
            if not chunk:
                raise Fault("Xvfb exited at start-up")
            number += chunk
        os.close(r)
        self.display_name = ":" + number.decode().strip()
        self.dpy = display.Display(self.display_name)
        self.root = self.dpy.screen().root
        fmt = [f for f in self.dpy.display.info.pixmap_formats if f.depth == 24]
        if self.dpy.screen().root_depth != 24 or not fmt or fmt[0].bits_per_pixel != 32:
            raise Fault("Xvfb did not give a 24-bit screen with 32-bit pixels")

    def env(self):
        if self.environment:
            return self.environment(self.display_name)
        # Nothing the runner exports may change how the game looks or where it sends sound.
        env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "PULSE_", "XDG_", "GTK_", "NO_AT_"))}
        client_conf = os.path.join(self.tmp, "pulse-client.conf")
        with open(client_conf, "w") as f:
            f.write("autospawn = no\n")
        env.update(DISPLAY=self.display_name, XAUTHORITY=os.path.join(self.tmp, "no-Xauthority"),
                   QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=self.tmp,
                   PULSE_SERVER="unix:" + os.path.join(self.tmp, "no-pulse-server"),
                   PULSE_CLIENTCONFIG=client_conf)
        env.update(self.session)
        return env

    def start_game(self):
        self.started = time.monotonic()
        log = open(os.path.join(self.tmp, "game.log"), "ab")
        self.app = subprocess.Popen([*self.wrapper, self.binary, *self.arguments], env=self.env(),
                                    stdin=subprocess.DEVNULL, stdout=log, stderr=log, preexec_fn=_die_with_parent)
        log.close()
        self.window = self._find_window(timeout=30)
        geo = self.window.get_geometry()
        # Scaled, the client area keeps its 800 x 450 pixels of the game's, each drawn larger.
        scale = float(self.session.get("QT_SCALE_FACTOR", 1))
        width, height = round(CLIENT_W * scale), round(CLIENT_H * scale)
        if geo.width != width or geo.height <= height:
            raise Fault(f"the window is {geo.width}x{geo.height}, not {width} wide with a menu bar over {height}")
        self.menu_bar_height = geo.height - height
        origin = self.root.translate_coords(self.window, 0, 0)
        self.origin = (origin.x, origin.y)

    def _find_window(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.app.poll() is not None:
                raise Fault(f"the game exited with status {self.app.returncode} before showing its window")
            for w in self.root.query_tree().children:
                try:
                    if w.get_wm_name() == "STRAWLOT" and w.get_attributes().map_state == X.IsViewable:
                        return w
                except xerror.XError:
                    continue  # gone while we looked
            time.sleep(0.01)
        raise Fault(f"no window titled STRAWLOT was shown within {timeout} s")

    # -- looking

    def grab(self):
        try:
            img = self.window.get_image(0, self.menu_bar_height, CLIENT_W, CLIENT_H, X.ZPixmap, 0xFFFFFFFF)
        except xerror.XError as e:
            raise Fault(f"the window could not be read: {e}") from None
        self.last = Screen(img.data)
        return self.last

    def menu_bar(self):
        """The pixels of the menu bar above the client area, as bytes."""
        try:
            return self.window.get_image(0, 0, CLIENT_W, self.menu_bar_height, X.ZPixmap, 0xFFFFFFFF).data
        except xerror.XError as e:
            raise Fault(f"the window could not be read: {e}") from None

    def wait_for(self, problems, what, timeout=30):
        """Polls the client area until `problems(screen)` finds nothing wrong; fails after `timeout` s."""
        deadline = time.monotonic() + timeout
        while True:
            if self.app.poll() is not None:
                raise Fault(f"the game exited with status {self.app.returncode} while waiting for {what}")
            s = self.grab()
            found = problems(s)
            if not found:
                if self.screens:
                    self.screens_kept += 1
                    s.save(os.path.join(self.screens, f"{self.name}-{self.screens_kept:03}.png"))
                return s
            if time.monotonic() > deadline:
                raise Fault(f"no {what} within {timeout} s:\n  " + "\n  ".join(found[:8]))
            time.sleep(0.005)

    # -- acting

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env(), check=True, timeout=30)

    def click_screen(self, x, y):
        # xdotool waits 100 ms after a click unless told otherwise.
        self.xdotool("mousemove", x, y, "click", "--delay", "0", "1")

    def click(self, x, y):
        """A left click at client-area pixel (x, y)."""
        self.click_screen(self.origin[0] + x, self.origin[1] + self.menu_bar_height + y)

    def click_window(self, x, y):
        """A left click at window pixel (x, y), the menu bar included."""
        self.click_screen(self.origin[0] + x, self.origin[1] + y)

    def key(self, *keys):
        # Without a window manager nothing gives the window the keyboard but us.
        self.xdotool("windowfocus", "--sync", self.window.id, "key", *keys)

    def click_stick(self, i):
        self.click(STICK_LEFTS[i] + 4, STICK_TOP + STICK_H // 2)

    def click_bar(self, bar):
        x1, x2, _ = BARS[bar]
        self.click((x1 + x2) // 2, BAR_HEAD_Y)

    def click_bonus(self, i):
        self.click(BONUS_LEFTS[i] + 4, BONUS_TOP + STICK_H // 2)

    def close_by_frame(self):
        """What a window manager does when the player clicks the frame's close button."""
        protocols = self.dpy.intern_atom("WM_PROTOCOLS")
        delete = self.dpy.intern_atom("WM_DELETE_WINDOW")
        advertised = self.window.get_wm_protocols() or []
        if delete not in advertised:
            raise Fault("the window does not take WM_DELETE_WINDOW")
        self.window.send_event(xevent.ClientMessage(window=self.window, client_type=protocols,
                                                    data=(32, [delete, X.CurrentTime, 0, 0, 0])),
                               event_mask=X.NoEventMask)
        self.dpy.flush()

    def exit_status(self, timeout=30):
        try:
            return self.app.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Fault(f"the game was still running {timeout} s later") from None

    # -- the menu

    def _popup(self):
        for w in self.root.query_tree().children:
            try:
                attrs = w.get_attributes()
                if w.id != self.window.id and attrs.override_redirect and attrs.map_state == X.IsViewable:
                    return w
            except xerror.XError:
                continue
        return None

    def open_menu(self, timeout=30):
        """Opens File with the mouse; returns the items' rows and the opened menu's pixels."""
        self.click_window(20, self.menu_bar_height // 2)
        deadline = time.monotonic() + timeout
        previous = None
        while time.monotonic() < deadline:
            popup = self._popup()
            if popup is not None:
                try:
                    g = popup.get_geometry()
                    img = self.root.get_image(g.x, g.y, g.width, g.height, X.ZPixmap, 0xFFFFFFFF)
                except xerror.XError:
                    continue
                s = Screen(img.data, g.width, g.height)
                rows = _text_rows(s)
                # Painted and settled: three rows of text, and the same pixels twice in a row.
                if len(rows) == 3 and previous is not None and previous.px == s.px:
                    self.menu = (g.x, g.y, rows)
                    return rows, s
                previous = s
            time.sleep(0.01)
        raise Fault(f"the File menu did not open with three items within {timeout} s")

    def click_menu_item(self, index):
        x, y, rows = self.menu
        top, bottom = rows[index]
        self.click_screen(x + 40, y + (top + bottom) // 2)
        self.wait_menu_closed()

    def close_menu(self):
        self.xdotool("key", "Escape")
        self.wait_menu_closed()

    def wait_menu_closed(self, timeout=30):
        deadline = time.monotonic() + timeout
        while self._popup() is not None:
            if time.monotonic() > deadline:
                raise Fault(f"the File menu was still open {timeout} s later")
            time.sleep(0.01)


def _text_rows(s):
    """Bands of rows holding dark text pixels, as (first, last) row pairs."""
    bands, start = [], None
    for y in range(s.h):
        row = s.px[y * s.w + 3:(y + 1) * s.w - 3]
        dark = any(((v >> 16) & 0xFF) < 100 and ((v >> 8) & 0xFF) < 100 and (v & 0xFF) < 100 for v in row)
        if dark and start is None:
            start = y
        elif not dark and start is not None:
            bands.append((start, y - 1))
            start = None
    if start is not None:
        bands.append((start, s.h - 1))
    return bands


class Alike:
    """Pictures of the same thing must look the same, and pictures of different things differ:
    how a test reads a number or a caption it cannot OCR."""

    def __init__(self, what):
        self.what = what
        self.seen = {}

    def observe(self, key, picture):
        for k, p in self.seen.items():
            if k == key and p != picture:
                raise Fault(f"{self.what} {key!r} looks different from the last time it showed")
            if k != key and p == picture:
                raise Fault(f"{self.what} {key!r} looks the same as {k!r}")
        self.seen[key] = picture


# ---- playing -------------------------------------------------------------------------------

def start_board(game, timeout=30):
    game.key("F1")
    return game.wait_for(board_problems, "board after F1", timeout)


def draw(game, stick, shown=ALL_STICKS):
    """Clicks a board stick and returns the class of the drawn stick that shows, with the screen."""
    game.click_stick(stick)
    rest = shown - {stick}

    def drawn(s):
        bar = which_bar(s)
        if bar is None:
            return ["no drawn stick shows"]
        return board_problems(s, rest, bar)

    s = game.wait_for(drawn, f"drawn stick after clicking stick {stick}")
    return which_bar(s), s


def acknowledge(game, bar, shown=ALL_STICKS):
    game.click_bar(bar)
    return game.wait_for(lambda s: board_problems(s, shown), f"board after clicking the {bar} drawn stick")


def play_round(game, before=None, after=None, pick=None):
    """Draws all fifty sticks group by group and acknowledges each; returns the bonus round.
    `before(group, n, stick)` runs before the n-th draw of a group, `after(group, n, stick, bar,
    screen)` once its result shows; `pick(group, n)` chooses the stick, by default the group's
    sticks in turn."""
    for g, members in enumerate(GROUPS):
        for n in range(DRAWS_PER_GROUP):
            stick = pick(g, n) if pick else members[n % len(members)]
            if before:
                before(g, n, stick)
            bar, s = draw(game, stick)
            if after:
                after(g, n, stick, bar, s)
            game.click_bar(bar)
            if g == len(GROUPS) - 1 and n == DRAWS_PER_GROUP - 1:
                return game.wait_for(bonus_problems, "bonus round after the fiftieth draw")
            game.wait_for(board_problems, f"board after clicking the {bar} drawn stick")
    raise AssertionError("unreachable")


def settle_bonus(game, first, second):
    """Picks two bonus sticks; returns the screen with the verdict button."""
    game.click_bonus(first)
    game.wait_for(lambda s: bonus_problems(s, ALL_BONUS - {first}), f"bonus round after picking bonus stick {first}")
    game.click_bonus(second)
    return game.wait_for(lambda s: bonus_problems(s, ALL_BONUS - {first, second}, verdict=True),
                         "verdict after both bonus picks")


def after_verdict(game):
    """Clicks the verdict button; returns "board" or "game over", whichever follows."""
    game.click(VERDICT_BUTTON[0] + VERDICT_BUTTON[2] // 2, VERDICT_BUTTON[1] + VERDICT_BUTTON[3] // 2)
    outcome = []

    def either(s):
        board, over = board_problems(s), game_over_problems(s)
        if not board:
            outcome.append("board")
        elif not over:
            outcome.append("game over")
        return [] if outcome else ["as the next round's board: " + board[0], "as game over: " + over[0]]

    game.wait_for(either, "next round or game over after the verdict")
    return outcome[-1]


def arguments(description, extra=None):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("binary", help="the game executable")
    parser.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"),
                        help="the folder of the title pictures")
    parser.add_argument("--artefacts", default=None, help="where to save the last screen of a failed test")
    if extra:
        extra(parser)
    return parser.parse_args()


def step(text):
    print(f"-- {text}", flush=True)


@contextlib.contextmanager
def reported():
    """Turns a fault into one readable line and a failing exit status."""
    try:
        yield
    except Fault as e:
        print(f"FAILED: {e}", file=sys.stderr)
        sys.exit(1)
