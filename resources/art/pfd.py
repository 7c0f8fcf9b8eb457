"""Primary flight display: tapes, sphere, marks and the fixed symbology."""
import math

from . import base
from .base import (AMBER, CYAN, DARK, GREEN, GREY, MAGENTA, RED, WHITE, YELLOW, bitmap, draw, new, text, tiny)

TAPE = (80, 80, 86)  # grey of the scales
PITCH_CENTRE = (94, 100)  # attitude rotation centre on the display


def speed_y(v):
    """Row of a speed on the speed tape: 600 kt at the window centre at the tape's top end."""
    return 56 + (600 - v) * 1.3


def altitude_y(ft):
    return 56 + (42900 - ft) * 0.1


def heading_x(deg):
    return 48.5 + 2 * deg


@bitmap(4256)
def background(row):
    return new(row.width, row.height, DARK)


def symbology():
    img = new(215, 200)
    d = draw(img)
    cx, cy = PITCH_CENTRE
    # Roll scale: index at the top, marks at 10, 20, 30 and 45 degrees either side.
    for a in (-45, -30, -20, -10, 10, 20, 30, 45):
        long = abs(a) in (30, 45)
        base.radial(d, cx, cy, 50, 56 if long else 54, a, WHITE)
    d.polygon([(cx, cy - 50), (cx - 3, cy - 55), (cx + 3, cy - 55)], outline=YELLOW)
    # Aircraft symbol: two wings and the centre square, yellow outlined in black.
    for x0, x1 in ((62, 82), (106, 126)):
        d.rectangle([x0 - 1, cy - 2, x1 + 1, cy + 2], fill=DARK)
        d.rectangle([x0, cy - 1, x1, cy + 1], fill=YELLOW)
    d.rectangle([81, cy - 1, 83, cy + 6], fill=YELLOW)
    d.rectangle([105, cy - 1, 107, cy + 6], fill=YELLOW)
    d.rectangle([cx - 2, cy - 2, cx + 2, cy + 2], fill=DARK, outline=YELLOW)
    # Speed window frame and speed index.
    d.line([(8, 44), (37, 44)], fill=WHITE)
    d.line([(8, 157), (37, 157)], fill=WHITE)
    d.line([(37, 44), (37, 157)], fill=WHITE)
    d.polygon([(38, 101), (44, 98), (44, 104)], fill=YELLOW)
    d.line([(2, 101), (8, 101)], fill=YELLOW, width=2)
    # Altitude window frame and the readout box around hundreds and drum.
    d.line([(149, 44), (174, 44)], fill=WHITE)
    d.line([(149, 157), (174, 157)], fill=WHITE)
    d.line([(149, 44), (149, 157)], fill=WHITE)
    d.rectangle([150, 89, 186, 111], outline=YELLOW)
    # Heading window frame and the index.
    d.line([(46, 170), (142, 170)], fill=WHITE)
    d.line([(94, 166), (94, 174)], fill=YELLOW, width=1)
    return img


@bitmap(4272)
def fixed_symbology(row):
    return symbology()


@bitmap(4353)
def attitude_mask(row):
    # The sphere shows through white; the fixed symbology beneath stays visible where it is drawn.
    img = new(95, 111, base.WHITE)
    sym = symbology().crop((47, 45, 47 + 95, 45 + 111))
    px, sp = img.load(), sym.load()
    for y in range(111):
        for x in range(95):
            if sp[x, y] != (0, 0, 0):
                px[x, y] = (0, 0, 0)
    d = draw(img)
    for (x, y) in ((0, 0), (94, 0), (0, 110), (94, 110)):
        d.point((x, y), fill=(0, 0, 0))
    return img


@bitmap(4320)
def speed_tape(row):
    img = new(22, 891, TAPE)
    d = draw(img)
    # The scale starts at 30 kt, where it stands still below that speed.
    for v in range(30, 601, 10):
        y = int(math.floor(speed_y(v)))
        d.line([(17, y), (21, y)], fill=WHITE)
        if v % 20 == 0:
            base.digits(img, 15, y + 0.5, str(v), WHITE, anchor="rm")
    return img


@bitmap(4288)
def altitude_tape(row):
    img = new(24, 4400, TAPE)
    d = draw(img)
    for ft in range(-500, 42901, 100):
        y = int(math.floor(altitude_y(ft)))
        if y >= img.height:
            continue
        d.line([(0, y), (3, y)], fill=WHITE)
        if ft % 500 == 0:
            base.digits(img, 23, y + 0.5, f"{ft // 100:d}" if ft >= 0 else f"-{-ft // 100}", WHITE, anchor="rm")
    return img


@bitmap(4336)
def heading_tape(row):
    img = new(817, 22, TAPE)
    d = draw(img)
    for h in range(-20, 385, 5):
        x = int(math.floor(heading_x(h)))
        d.line([(x, 0), (x, 4 if h % 10 == 0 else 2)], fill=WHITE)
        if h % 10 == 0:
            base.digits(img, x + 0.5, 13, str((h % 360) // 10), WHITE, anchor="mm")
    return img


@bitmap(4304)
def drum(row):
    img = new(9, 54, DARK)
    for v in range(-20, 121, 20):
        yc = 10.5 + (99 - v) / 3.0
        top = int(round(yc - 2.5))
        tiny(img, 1, top, f"{v % 100:02d}", GREEN)
    return img


def sphere(w, h, cx, cy, per_deg, limit, labels=True, long_half=20, short_half=10):
    img = new(w, h, base.SKY)
    d = draw(img)
    d.rectangle([0, cy, w - 1, h - 1], fill=base.GROUND)
    d.line([(0, cy), (w - 1, cy)], fill=WHITE)
    step = 2.5 if per_deg >= 2 else 5
    p = step
    while p <= limit:
        for sign in (1, -1):
            y = int(round(cy - sign * p * per_deg))
            if not 0 <= y < h:
                continue
            if p % 10 == 0:
                half = long_half
            elif p % 5 == 0:
                half = short_half
            else:
                half = 5
            d.line([(cx - half, y), (cx + half, y)], fill=WHITE)
            if labels and p % 10 == 0:
                base.digits(img, cx - half - 2, y + 0.5, str(int(p)), WHITE, anchor="rm")
                base.digits(img, cx + half + 3, y + 0.5, str(int(p)), WHITE, anchor="lm")
        p += step
    return img


@bitmap(4352)
def attitude_sphere(row):
    return sphere(195, 450, 97, 225, 2.0, 90)


def tape_mark(w, h, draw_fn):
    img = new(w, h)
    draw_fn(draw(img), img)
    return img


@bitmap(4368, 4656)
def altitude_target(row):
    colour = MAGENTA if row.id == 4368 else CYAN
    return tape_mark(24, 224, lambda d, i: d.rectangle([0, 106, 9, 118], outline=colour))


@bitmap(4384, 4672)
def speed_target(row):
    colour = MAGENTA if row.id == 4384 else CYAN
    return tape_mark(28, 224, lambda d, i: d.polygon([(20, 112), (27, 107), (27, 117)], outline=colour))


@bitmap(4416)
def max_speed_strip(row):
    def f(d, img):
        for y in range(0, 113):
            d.line([(24, y), (27, y)], fill=RED if (y // 4) % 2 else DARK)
    return tape_mark(28, 224, f)


@bitmap(4432)
def protection_strip(row):
    def f(d, img):
        for y in range(112, 224):
            d.line([(24, y), (27, y)], fill=AMBER if (y // 4) % 2 else DARK)
    return tape_mark(28, 224, f)


@bitmap(4640)
def lowest_selectable(row):
    return tape_mark(28, 224, lambda d, i: (d.line([(26, 112), (26, 223)], fill=AMBER),
                                             d.line([(22, 112), (26, 112)], fill=AMBER)))


@bitmap(4800)
def managed_speed_mark(row):
    return tape_mark(28, 224, lambda d, i: d.ellipse([19, 108, 27, 116], outline=GREEN))


@bitmap(4528)
def ground_line(row):
    def f(d, img):
        d.line([(0, 112), (23, 112)], fill=RED)
        for y in range(113, 224, 3):
            d.line([(0, y), (4, y - 4)], fill=RED)
    return tape_mark(24, 224, f)


@bitmap(4544)
def trend_up(row):
    def f(d, img):
        d.line([(11, 57), (11, 109)], fill=YELLOW)
        d.polygon([(11, 55), (8, 61), (14, 61)], outline=YELLOW)
    return tape_mark(22, 110, f)


@bitmap(4560)
def trend_down(row):
    def f(d, img):
        d.line([(11, 0), (11, 53)], fill=YELLOW)
        d.polygon([(11, 55), (8, 49), (14, 49)], outline=YELLOW)
    return tape_mark(22, 112, f)


@bitmap(4400)
def track_diamond(row):
    return tape_mark(194, 22, lambda d, i: d.polygon([(97, 5), (100, 9), (97, 13), (94, 9)], outline=GREEN))


@bitmap(4592)
def course_mark(row):
    return tape_mark(194, 22, lambda d, i: d.rectangle([96, 0, 97, 21], fill=CYAN))


@bitmap(4608, 4688)
def heading_target(row):
    colour = MAGENTA if row.id == 4608 else CYAN
    return tape_mark(194, 11, lambda d, i: d.polygon([(97, 8), (93, 1), (101, 1)], outline=colour))


@bitmap(4624)
def protection_marks(row):
    def f(d, img):
        for x0 in (0, 99):
            d.line([(x0, 0), (x0 + 4, 0)], fill=GREEN)
            d.line([(x0, 3), (x0 + 4, 3)], fill=GREEN)
    return tape_mark(104, 4, f)


@bitmap(4704)
def sidestick_frame(row):
    def f(d, img):
        w, h = 60, 56
        for (x, y, dx, dy) in ((0, 0, 1, 1), (w, 0, -1, 1), (0, h, 1, -1), (w, h, -1, -1)):
            d.line([(x, y), (x + 6 * dx, y)], fill=WHITE)
            d.line([(x, y), (x, y + 6 * dy)], fill=WHITE)
    return tape_mark(61, 57, f)


@bitmap(4720)
def sidestick_symbol(row):
    def f(d, img):
        d.line([(9, 1), (9, 17)], fill=WHITE)
        d.line([(1, 9), (17, 9)], fill=WHITE)
        d.rectangle([7, 7, 11, 11], outline=WHITE)
    return tape_mark(19, 19, f)


@bitmap(4736, 4752)
def fd_bar(row):
    return new(row.width, row.height, GREEN)


@bitmap(4768)
def mode_box(row):
    return tape_mark(49, 30, lambda d, i: d.rectangle([0, 0, 48, 29], outline=WHITE))


@bitmap(4512)
def std_box(row):
    img = new(23, 13, DARK)
    d = draw(img)
    d.rectangle([0, 0, 22, 12], outline=YELLOW)
    tiny(img, 11.5, 6.5, "STD", CYAN, centre=True)
    return img


@bitmap(4816)
def gs_scale(row):
    def f(d, img):
        for y in (2, 27, 77, 102):
            d.ellipse([0, y - 2, 4, y + 2], outline=WHITE)
        d.line([(0, 52), (4, 52)], fill=YELLOW)
    return tape_mark(5, 105, f)


@bitmap(4832)
def loc_scale(row):
    def f(d, img):
        for x in (2, 22, 62, 82):
            d.ellipse([x - 2, 2, x + 2, 6], outline=WHITE)
        d.line([(42, 0), (42, 8)], fill=YELLOW)
    return tape_mark(85, 9, f)


@bitmap(4848)
def deviation_diamond(row):
    return tape_mark(7, 7, lambda d, i: d.polygon([(3, 0), (6, 3), (3, 6), (0, 3)], fill=MAGENTA))


@bitmap(4464)
def vs_pointer(row):
    return new(58, 1, GREEN)


@bitmap(4448)
def bank_pointer(row):
    def f(d, img):
        d.polygon([(5, 4), (1, 10), (9, 10)], fill=YELLOW)
        d.line([(5, 49), (5, 51)], fill=(24, 24, 24))
    return tape_mark(11, 52, f)


VS_POINTS = [(-6000, 146), (-4000, 138), (-2000, 130), (-1000, 115), (0, 100), (1000, 85), (2000, 70),
             (4000, 62), (6000, 54)]


@bitmap(4496)
def vs_scale(row):
    # Drawn above the pointer (which lies below it in the element list): black, the transparent
    # colour, between the marks lets the pointer show across the scale.
    img = new(13, 116)
    d = draw(img)
    for v, y in VS_POINTS:
        d.line([(8, y - 43), (12, y - 43)], fill=WHITE)
    for v, y in ((500, 92), (-500, 107)):
        d.line([(10, y - 43), (12, y - 43)], fill=WHITE)
    for v, y in VS_POINTS:
        if v in (1000, 2000, 6000, -1000, -2000, -6000):
            tiny(img, 2, y - 43 - 2, str(abs(v) // 1000), WHITE)
    return img


@bitmap(4480)
def vs_backdrop(row):
    # Only the outline: the pointer, drawn before this picture, pivots inside it at 214,100.
    img = new(16, 74)
    d = draw(img)
    d.line([(0, 0), (6, 0), (15, 30), (15, 44), (6, 73), (0, 73)], fill=GREY)
    return img


@bitmap(4784)
def splash(row):
    img = new(140, 140)
    d = draw(img)
    d.ellipse([0, 0, 139, 139], fill=DARK, outline=CYAN)
    d.ellipse([6, 6, 133, 133], outline=GREEN)
    for a in range(0, 360, 30):
        base.radial(d, 69.5, 69.5, 58, 64, a, CYAN)
    text(img, (70, 62), "ORVA", 30, WHITE, "bold")
    text(img, (70, 90), "flight displays", 10, GREEN, "cond")
    tiny(img, 70, 103, "SELF TEST", AMBER, centre=True)
    return img
