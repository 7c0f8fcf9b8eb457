"""Shared drawing vocabulary: palette, fonts, text, primitives and the registry of drawers."""
import math
import os

from PIL import Image, ImageDraw, ImageFont

# Display palette.
GREEN = (64, 255, 64)
CYAN = (0, 255, 255)
MAGENTA = (255, 0, 255)
AMBER = (255, 135, 50)
RED = (255, 30, 30)
YELLOW = (255, 255, 0)
WHITE = (255, 255, 255)
LIGHT_BLUE = (30, 150, 255)
BLUE = (18, 120, 209)
GREY = (120, 120, 120)
TEXT_BG = (8, 8, 8)
WINDOW_BG = (95, 25, 20)
# Black is the transparent colour; near-black keeps a dark area opaque.
CLEAR = (0, 0, 0)
DARK = (8, 8, 8)

# Panels, knobs and keys of the cockpit (not display colours).
PANEL = (66, 74, 82)
PANEL_EDGE = (40, 46, 52)
PANEL_LIGHT = (96, 104, 112)
KEY = (44, 48, 52)
KEY_EDGE = (92, 98, 104)
KNOB = (34, 36, 38)
KNOB_RIM = (140, 146, 152)
LEGEND = (236, 236, 236)
UNLIT = (52, 56, 60)
SKY = BLUE
GROUND = (140, 86, 40)

FONT_DIRS = ["/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation",
             "/usr/share/fonts/truetype/dseg"]
FONT_FILES = {
    "sans": "DejaVuSans.ttf",
    "bold": "DejaVuSans-Bold.ttf",
    "cond": "DejaVuSansCondensed.ttf",
    "condbold": "DejaVuSansCondensed-Bold.ttf",
    "narrow": "LiberationSansNarrow-Regular.ttf",
    "narrowbold": "LiberationSansNarrow-Bold.ttf",
    "mono": "DejaVuSansMono.ttf",
    "monobold": "DejaVuSansMono-Bold.ttf",
    "seg": "DSEG7Classic-Bold.ttf",
}
_fonts = {}


def font(name, size):
    key = (name, size)
    if key not in _fonts:
        fname = FONT_FILES[name]
        for d in FONT_DIRS:
            path = os.path.join(d, fname)
            if os.path.exists(path):
                _fonts[key] = ImageFont.truetype(path, size)
                break
        else:
            raise FileNotFoundError(fname)
    return _fonts[key]


def new(w, h, colour=CLEAR):
    return Image.new("RGB", (w, h), colour)


def draw(img):
    d = ImageDraw.Draw(img)
    d.fontmode = "1"  # crisp pixels, no fringes against the transparent colour
    return d


def text(img, xy, s, size=8, colour=WHITE, face="bold", anchor="mm"):
    d = draw(img)
    d.text(xy, s, fill=colour, font=font(face, size), anchor=anchor)


def text_width(s, size, face="bold"):
    return font(face, size).getlength(s)


def fit_text(img, box, s, colour=WHITE, face="bold", max_size=12, min_size=6):
    """Largest size that fits the box, centred in it."""
    x0, y0, x1, y1 = box
    size = max_size
    while size >= 9:
        l, t, r, b = font(face, size).getbbox(s)
        if r - l <= x1 - x0 and b - t <= y1 - y0:
            text(img, ((x0 + x1) / 2, (y0 + y1) / 2), s, size, colour, face)
            return
        size -= 1
    # Below 9 px an outline face turns to mush without smoothing: use the pixel font.
    tiny(img, (x0 + x1) / 2, (y0 + y1) / 2, s, colour, centre=True)


# A 3x5 pixel font for the smallest figures (drum, tiny legends).
TINY = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "011", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
    "A": ["010", "101", "111", "101", "101"], "C": ["111", "100", "100", "100", "111"],
    "D": ["110", "101", "101", "101", "110"], "E": ["111", "100", "110", "100", "111"],
    "F": ["111", "100", "110", "100", "100"], "G": ["111", "100", "101", "101", "111"],
    "H": ["101", "101", "111", "101", "101"], "I": ["111", "010", "010", "010", "111"],
    "K": ["101", "110", "100", "110", "101"], "L": ["100", "100", "100", "100", "111"],
    "M": ["101", "111", "111", "101", "101"], "N": ["111", "101", "101", "101", "101"],
    "O": ["111", "101", "101", "101", "111"], "P": ["111", "101", "111", "100", "100"],
    "R": ["110", "101", "110", "101", "101"], "S": ["011", "100", "010", "001", "110"],
    "T": ["111", "010", "010", "010", "010"], "U": ["101", "101", "101", "101", "111"],
    "V": ["101", "101", "101", "101", "010"], "W": ["101", "101", "111", "111", "101"],
    "X": ["101", "101", "010", "101", "101"], "Y": ["101", "101", "010", "010", "010"],
    "/": ["001", "001", "010", "100", "100"], "-": ["000", "000", "111", "000", "000"],
    ".": ["000", "000", "000", "000", "010"], " ": ["000", "000", "000", "000", "000"],
    "+": ["000", "010", "111", "010", "000"], "B": ["110", "101", "110", "101", "110"],
    "<": ["001", "010", "100", "010", "001"], ">": ["100", "010", "001", "010", "100"],
    "Q": ["010", "101", "101", "110", "011"], "J": ["001", "001", "001", "101", "111"],
    "Z": ["111", "001", "010", "100", "111"], "&": ["010", "101", "010", "101", "011"],
    ":": ["000", "010", "000", "010", "000"],
    "%": ["101", "001", "010", "100", "101"], "*": ["000", "101", "010", "101", "000"],
}


def tiny_width(s):
    return max(0, 4 * len(s) - 1)


def tiny(img, x, y, s, colour=WHITE, centre=False):
    """Draws `s` with its top-left at x,y (or centred on x,y)."""
    if centre:
        x = int(round(x - tiny_width(s) / 2))
        y = int(round(y - 2.5))
    px = img.load()
    w, h = img.size
    for i, ch in enumerate(s):
        glyph = TINY.get(ch.upper(), TINY[" "])
        for r, row in enumerate(glyph):
            for c, bit in enumerate(row):
                if bit == "1":
                    xx, yy = x + 4 * i + c, y + r
                    if 0 <= xx < w and 0 <= yy < h:
                        px[xx, yy] = colour


# A 4x7 pixel font for the figures of the scales.
DIGITS = {
    "0": [".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."],
    "1": ["..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"],
    "2": [".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"],
    "3": [".##.", "#..#", "...#", ".##.", "...#", "#..#", ".##."],
    "4": ["..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#."],
    "5": ["####", "#...", "###.", "...#", "...#", "#..#", ".##."],
    "6": [".##.", "#...", "###.", "#..#", "#..#", "#..#", ".##."],
    "7": ["####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."],
    "8": [".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."],
    "9": [".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."],
    "-": ["....", "....", "....", "####", "....", "....", "...."],
    ".": ["....", "....", "....", "....", "....", ".##.", ".##."],
    " ": ["....", "....", "....", "....", "....", "....", "...."],
}


def digits_width(s):
    return max(0, 5 * len(s) - 1)


def digits(img, x, y, s, colour=WHITE, anchor="lt"):
    """Figures in the 4x7 font; anchor l/m/r horizontally and t/m vertically."""
    w = digits_width(s)
    if anchor[0] == "m":
        x = int(round(x - w / 2))
    elif anchor[0] == "r":
        x = int(round(x - w))
    if anchor[1] == "m":
        y = int(round(y - 3.5))
    px = img.load()
    iw, ih = img.size
    for i, ch in enumerate(s):
        for r, row in enumerate(DIGITS.get(ch, DIGITS[" "])):
            for c, bit in enumerate(row):
                if bit == "#":
                    xx, yy = int(x) + 5 * i + c, int(y) + r
                    if 0 <= xx < iw and 0 <= yy < ih:
                        px[xx, yy] = colour


def polar(cx, cy, r, deg):
    """Point at radius r, angle clockwise from straight up."""
    a = math.radians(deg)
    return (cx + r * math.sin(a), cy - r * math.cos(a))


def radial(d, cx, cy, r0, r1, deg, colour, width=1):
    d.line([polar(cx, cy, r0, deg), polar(cx, cy, r1, deg)], fill=colour, width=width)


def bevel_box(img, box, face=KEY, edge=KEY_EDGE, dark=PANEL_EDGE):
    x0, y0, x1, y1 = box
    d = draw(img)
    d.rectangle(box, fill=face)
    d.line([(x0, y1), (x0, y0), (x1, y0)], fill=edge)
    d.line([(x1, y0 + 1), (x1, y1), (x0 + 1, y1)], fill=dark)


def screw(img, x, y):
    d = draw(img)
    d.ellipse([x - 2, y - 2, x + 2, y + 2], fill=(150, 150, 150), outline=(30, 30, 30))
    d.line([(x - 1, y + 1), (x + 1, y - 1)], fill=(60, 60, 60))


def panel(w, h, colour=PANEL, screws=True):
    img = new(w, h, colour)
    d = draw(img)
    d.rectangle([0, 0, w - 1, h - 1], outline=PANEL_EDGE)
    d.line([(1, h - 2), (1, 1), (w - 2, 1)], fill=PANEL_LIGHT)
    if screws and w > 30 and h > 30:
        for x, y in ((4, 4), (w - 5, 4), (4, h - 5), (w - 5, h - 5)):
            screw(img, x, y)
    return img


def window(img, box, colour=TEXT_BG):
    """A recessed display window."""
    x0, y0, x1, y1 = box
    d = draw(img)
    d.rectangle([x0 - 1, y0 - 1, x1 + 1, y1 + 1], fill=PANEL_EDGE)
    d.rectangle(box, fill=colour)


def legend(img, xy, s, size=7, colour=LEGEND, face="bold"):
    text(img, xy, s, size, colour, face)


def knob(img, cx, cy, r, angle=None, body=KNOB, rim=KNOB_RIM, marker=WHITE, grips=12, phase=0.0):
    """A round knob seen from the front; `phase` turns its grip marks, `angle` draws a pointer."""
    d = draw(img)
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=body, outline=rim)
    for i in range(grips):
        a = phase + i * 360.0 / grips
        radial(d, cx, cy, r - 2, r - 0.5, a, (90, 94, 98))
    if angle is not None:
        d.line([(cx, cy), polar(cx, cy, r - 1, angle)], fill=marker, width=2)


# ---- registry -------------------------------------------------------------------------------
DRAWERS = {}


def bitmap(*ids):
    """Registers a drawer for one or more numbers; it gets the manifest row and returns an image
    or a list of pictures."""
    def register(fn):
        for i in ids:
            DRAWERS[i] = fn
        return fn
    return register


def white_mask(row):
    return new(row.width, row.height, WHITE)
