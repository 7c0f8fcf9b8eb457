"""Navigation display: rose, arc and plan compass pictures, pointers, marks and range labels."""

from . import base
from .base import (CYAN, DARK, GREEN, MAGENTA, WHITE, YELLOW, bitmap, draw, new, polar, radial, text)

ROSE_R = 79
ARC_R = 139
RANGES = [10, 20, 40, 80, 160, 320]


def compass(img, cx, cy, r, labels_every=30, label_r=None, small=False, dotted=()):
    d = draw(img)
    d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=WHITE)
    for a in range(0, 360, 5):
        radial(d, cx, cy, r, r + (7 if a % 10 == 0 else 4), a, WHITE)
    label_r = label_r or r + 13
    for a in range(0, 360, labels_every):
        x, y = polar(cx, cy, label_r, a)
        base.digits(img, x + 0.5, y + 0.5, str(a // 10), WHITE, anchor="mm")
    for rr in dotted:
        for a in range(0, 360, 6):
            x, y = polar(cx, cy, rr, a)
            d.point((round(x), round(y)), fill=WHITE)


def aircraft(d, cx, cy):
    d.line([(cx - 9, cy), (cx + 9, cy)], fill=YELLOW, width=2)
    d.line([(cx, cy - 5), (cx, cy + 10)], fill=YELLOW, width=2)
    d.line([(cx - 4, cy + 8), (cx + 4, cy + 8)], fill=YELLOW, width=2)


@bitmap(5120)
def nd_background(row):
    return new(212, 209, DARK)


@bitmap(5121)
def map_surface(row):
    return new(200, 209)


@bitmap(5136)
def rose_frame(row):
    img = new(200, 209)
    d = draw(img)
    aircraft(d, 100, 109)
    d.line([(100, 109 - ROSE_R - 9), (100, 109 - ROSE_R + 2)], fill=YELLOW, width=2)
    for a in (45, 135, 225, 315):
        x, y = polar(100, 109, ROSE_R + 2, a)
        x2, y2 = polar(100, 109, ROSE_R + 8, a)
        d.line([(x, y), (x2, y2)], fill=WHITE, width=2)
    return img


@bitmap(5264)
def arc_frame(row):
    img = new(200, 209)
    d = draw(img)
    aircraft(d, 100, 178)
    d.line([(100, 178 - ARC_R - 9), (100, 178 - ARC_R + 2)], fill=YELLOW, width=2)
    return img


@bitmap(5152)
def rose_card(row):
    img = new(200, 200)
    compass(img, 100, 100, ROSE_R, dotted=(ROSE_R / 2,))
    return img


@bitmap(5280)
def arc_card(row):
    img = new(352, 352)
    compass(img, 176, 176, ARC_R, labels_every=10, dotted=(ARC_R / 4, ARC_R / 2, ARC_R * 3 / 4))
    return img


@bitmap(5520)
def plan_compass(row):
    img = new(200, 200)
    d = draw(img)
    d.ellipse([100 - ROSE_R, 100 - ROSE_R, 100 + ROSE_R, 100 + ROSE_R], outline=WHITE)
    for a in range(0, 360, 6):
        x, y = polar(100, 100, ROSE_R / 2, a)
        d.point((round(x), round(y)), fill=WHITE)
    for a, s in ((0, "N"), (90, "E"), (180, "S"), (270, "W")):
        x, y = polar(100, 100, ROSE_R + 9, a)
        text(img, (x, y), s, 10, CYAN, "bold")
        radial(d, 100, 100, ROSE_R - 5, ROSE_R, a, WHITE)
    return img


def ring_symbol(colour, kind):
    img = new(87, 7)
    d = draw(img)
    if kind == "target":
        d.polygon([(80, 3), (86, 0), (86, 6)], outline=colour)
        d.line([(80, 3), (86, 3)], fill=colour)
    else:
        d.polygon([(76, 3), (79, 0), (82, 3), (79, 6)], outline=colour)
    d.point((0, 3), fill=(0, 0, 0))
    return img


@bitmap(5168)
def rose_target_magenta(row):
    return ring_symbol(MAGENTA, "target")


@bitmap(5344)
def rose_target_cyan(row):
    return ring_symbol(CYAN, "target")


@bitmap(5184)
def rose_track(row):
    return ring_symbol(GREEN, "track")


@bitmap(5200)
def wind_arrow(row):
    img = new(8, 15)
    d = draw(img)
    # Up at angle 0: the field's angle is where the wind blows, clockwise from the heading.
    d.line([(4, 1), (4, 14)], fill=GREEN)
    d.polygon([(4, 0), (1, 5), (7, 5)], fill=GREEN)
    return img


def bearing_pointer(w, h, cy, colour, double=False, course=False):
    img = new(w, h)
    d = draw(img)
    cx = w // 2
    rows = (cy - 2, cy + 2) if double else (cy,)
    for y in rows:
        if course:
            d.line([(4, y), (cx - 26, y)], fill=colour, width=2)
            d.line([(cx + 26, y), (w - 10, y)], fill=colour, width=2)
        else:
            d.line([(4, y), (cx - 12, y)], fill=colour)
            d.line([(cx + 12, y), (w - 10, y)], fill=colour)
    d.polygon([(w - 2, cy), (w - 12, cy - 4), (w - 12, cy + 4)], outline=colour)
    d.line([(4, cy - 4), (4, cy + 4)], fill=colour)
    if course:
        for dy in (-43, -21, 21, 43):
            d.ellipse([cx - 2, cy + dy - 2, cx + 2, cy + dy + 2], outline=WHITE)
    else:
        d.point((cx, cy), fill=colour)
    return img


@bitmap(5504)
def vor1_rose(row):
    return bearing_pointer(156, 91, 45, WHITE)


@bitmap(5248)
def vor2_rose(row):
    img = bearing_pointer(156, 91, 45, WHITE, double=True)
    draw(img).point((78, 45), fill=WHITE)
    return img


@bitmap(5360)
def adf_rose(row):
    return bearing_pointer(156, 91, 45, GREEN)


@bitmap(5216)
def course_pointer(row):
    img = bearing_pointer(156, 91, 45, CYAN, course=True)
    draw(img).point((78, 45), fill=CYAN)
    return img


@bitmap(5232)
def deviation_bar(row):
    img = new(155, 155)
    draw(img).rectangle([52, 76, 102, 78], fill=CYAN)
    return img


@bitmap(5233)
def deviation_mask(row):
    img = new(155, 155)
    draw(img).ellipse([0, 0, 154, 154], fill=WHITE)
    return img


def arc_sprite(fn):
    img = new(352, 352)
    fn(draw(img), 176, 176)
    return img


@bitmap(5296, 5312)
def arc_target(row):
    colour = MAGENTA if row.id == 5296 else CYAN
    return arc_sprite(lambda d, cx, cy: d.polygon([(cx, cy - ARC_R), (cx - 5, cy - ARC_R - 8),
                                                   (cx + 5, cy - ARC_R - 8)], outline=colour))


@bitmap(5328)
def arc_track(row):
    return arc_sprite(lambda d, cx, cy: d.polygon([(cx, cy - ARC_R - 5), (cx + 3, cy - ARC_R), (cx, cy - ARC_R + 5),
                                                   (cx - 3, cy - ARC_R)], outline=GREEN))


def arc_pointer(colour, double=False):
    def f(d, cx, cy):
        xs = (cx - 2, cx + 2) if double else (cx,)
        for x in xs:
            d.line([(x, cy - ARC_R + 12), (x, cy - 30)], fill=colour)
            d.line([(x, cy + 30), (x, cy + ARC_R - 4)], fill=colour)
        d.polygon([(cx, cy - ARC_R + 2), (cx - 4, cy - ARC_R + 12), (cx + 4, cy - ARC_R + 12)], outline=colour)
        d.line([(cx - 4, cy + ARC_R - 4), (cx + 4, cy + ARC_R - 4)], fill=colour)
    return f


@bitmap(5376)
def adf_arc(row):
    return arc_sprite(arc_pointer(GREEN))


@bitmap(5392)
def vor1_arc(row):
    return arc_sprite(arc_pointer(WHITE))


@bitmap(5408)
def vor2_arc(row):
    return arc_sprite(arc_pointer(WHITE, double=True))


@bitmap(5424)
def source_symbols(row):
    pics = []
    for k in range(3):
        img = new(7, 15)
        d = draw(img)
        colour = GREEN if k == 2 else WHITE
        xs = (1, 5) if k == 1 else (3,)
        for x in xs:
            d.line([(x, 4), (x, 14)], fill=colour)
        d.polygon([(3, 0), (0, 5), (6, 5)], outline=colour)
        pics.append(img)
    return pics


def fmt(v):
    return str(int(v)) if v == int(v) else f"{v:.1f}"


@bitmap(5440)
def arc_range_labels(row):
    pics = []
    for r in RANGES:
        img = new(184, 31)
        for x, y, v in ((12, 5, 0.75 * r), (172, 5, 0.75 * r), (44, 24, 0.5 * r), (140, 24, 0.5 * r)):
            base.digits(img, x, y, fmt(v), CYAN, anchor="mm")
        pics.append(img)
    return pics


@bitmap(5456)
def rose_range_labels(row):
    pics = []
    for r in RANGES:
        img = new(40, 35)
        base.digits(img, 26, 6, fmt(r / 2), CYAN, anchor="mm")
        base.digits(img, 10, 28, fmt(r), CYAN, anchor="mm")
        pics.append(img)
    return pics


@bitmap(5472)
def fake_compass(row):
    rose = new(200, 209)
    compass(rose, 100, 109, ROSE_R, dotted=(ROSE_R / 2,))
    rose.paste(bearing_pointer(156, 91, 45, WHITE), (22, 64), bearing_pointer(156, 91, 45, WHITE).convert("L").point(
        lambda p: 255 if p else 0))
    arc = new(200, 209)
    full = new(352, 352)
    compass(full, 176, 176, ARC_R, labels_every=10, dotted=(ARC_R / 4, ARC_R / 2, ARC_R * 3 / 4))
    arc.paste(full.crop((76, -2, 276, 207)), (0, 0))
    return [rose, arc]
