"""Standby instruments and the clock: round dials whose graduations follow the needle tables."""
import math

from . import base
from .base import (AMBER, CYAN, DARK, GREEN, LEGEND, RED, WHITE, YELLOW, bitmap, draw, new, polar, radial, tiny)
from .pfd import sphere

FACE = DARK
BEZEL = (30, 32, 34)


def table_angles(points, cx, cy):
    """Needle angles (clockwise from up) of a non-linearity table given as (value, x, y).

    Each step between points goes the short way round, in (-180, 180], as the host turns the
    needle; a table may run anticlockwise (the rudder)."""
    out = []
    prev = None
    for v, x, y in points:
        a = math.degrees(math.atan2(x - cx, -(y - cy)))
        if prev is not None:
            while a - prev > 180:
                a -= 360
            while a - prev <= -180:
                a += 360
        out.append((v, a))
        prev = a
    return out


def angle_for(table, v):
    """Angle for a value, linear between table points and beyond the ends."""
    for (v0, a0), (v1, a1) in zip(table, table[1:]):
        if v <= v1 or (v1, a1) == table[-1]:
            return a0 + (a1 - a0) * (v - v0) / (v1 - v0)
    return table[-1][1]


def round_bezel(w, h, cx, cy, r):
    img = base.panel(w, h, base.PANEL, screws=True)
    d = draw(img)
    d.ellipse([cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2], fill=BEZEL, outline=base.PANEL_EDGE)
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=FACE)
    return img


AIRSPEED_TABLE = [(60, 38, 9), (140, 60, 34), (200, 25, 59), (250, 12, 50), (300, 7, 34), (350, 11, 19), (400, 24, 9)]


@bitmap(8192)
def airspeed_bezel(row):
    img = round_bezel(69, 69, 34, 34, 29)
    return img


@bitmap(8208)
def airspeed_dial(row):
    img = new(57, 57)
    d = draw(img)
    d.ellipse([0, 0, 56, 56], fill=FACE, outline=(70, 70, 70))
    table = table_angles([(v, x - 6, y - 6) for v, x, y in AIRSPEED_TABLE], 28, 28)
    majors = {60, 80, 100, 120, 140, 160, 180, 200, 250, 300, 350, 400}
    for v in range(60, 401, 10):
        a = angle_for(table, v)
        radial(d, 28, 28, 19 if v in majors else 24, 26, a, WHITE)
    for v in (100, 140, 200, 250, 300, 350, 400):
        x, y = polar(28, 28, 14, angle_for(table, v))
        tiny(img, x, y, str(v // 10), WHITE, centre=True)
    return img


@bitmap(8224)
def standby_needle(row):
    img = new(28, 5)
    d = draw(img)
    d.polygon([(0, 2), (6, 0), (27, 2), (6, 4)], fill=WHITE)
    d.ellipse([0, 0, 4, 4], fill=(200, 200, 200))
    return img


@bitmap(8240)
def max_speed_needle(row):
    img = new(28, 3)
    d = draw(img)
    for x in range(0, 28, 4):
        d.rectangle([x, 0, x + 1, 2], fill=RED)
        d.rectangle([x + 2, 0, x + 3, 2], fill=WHITE)
    return img


@bitmap(8256)
def altimeter_bezel(row):
    img = round_bezel(69, 69, 34, 34, 29)
    # RESET key and the setting keys at the lower left.
    base.bevel_box(img, [0, 0, 17, 17])
    tiny(img, 9, 9, "RST", LEGEND, centre=True)
    base.bevel_box(img, [4, 53, 9, 63])
    base.bevel_box(img, [10, 53, 15, 63])
    tiny(img, 5, 56, "-", LEGEND)
    tiny(img, 11, 56, "+", LEGEND)
    return img


@bitmap(8272)
def altimeter_dial(row):
    img = new(57, 57)
    d = draw(img)
    d.ellipse([0, 0, 56, 56], fill=FACE, outline=(70, 70, 70))
    for ft in range(0, 1000, 20):
        a = ft * 0.36
        radial(d, 28, 28, 19 if ft % 100 == 0 else 24, 26, a, WHITE)
    for n in range(10):
        # The 5 a little inward, in line with 4 and 6, clear of the setting window (25,49 on the gauge).
        x, y = polar(28, 28, 11.5 if n == 5 else 13.5, n * 36)
        tiny(img, x, y, str(n), WHITE, centre=True)
    return img


@bitmap(8288)
def altimeter_unit(row):
    pics = []
    for k, label in enumerate(("HPA", "IN")):
        img = new(18, 16, base.KEY)
        base.bevel_box(img, [0, 0, 17, 15])
        tiny(img, 9, 8, label, AMBER, centre=True)
        pics.append(img)
    return pics


@bitmap(7616)
def attitude_bezel(row):
    img = round_bezel(83, 83, 41, 41, 40)
    d = draw(img)
    for a in (-60, -30, -20, -10, 0, 10, 20, 30, 60):
        radial(d, 41, 41, 36, 40, a, WHITE)
    standby_symbol(d)
    return img


def standby_symbol(d):
    d.rectangle([22, 40, 34, 42], fill=YELLOW)
    d.rectangle([48, 40, 60, 42], fill=YELLOW)
    d.rectangle([40, 40, 42, 42], fill=YELLOW)


@bitmap(7632)
def attitude_texture(row):
    return sphere(256, 256, 128, 128, 1.0, 90, labels=True, long_half=20, short_half=8)


@bitmap(7633)
def attitude_window(row):
    img = new(83, 83)
    d = draw(img)
    d.ellipse([2, 2, 80, 80], fill=WHITE)
    standby_symbol_mask = new(83, 83)
    standby_symbol(draw(standby_symbol_mask))
    px, sp = img.load(), standby_symbol_mask.load()
    for y in range(83):
        for x in range(83):
            if sp[x, y] != (0, 0, 0):
                px[x, y] = (0, 0, 0)
    return img


# ---- DDRMI ---------------------------------------------------------------------------------
@bitmap(7488)
def ddrmi_bezel(row):
    img = base.panel(99, 123, screws=False)
    for x in (4, 94):  # top corners only: the selector legends take the bottom ones
        base.screw(img, x, 4)
    base.window(img, [11, 22, 46, 34])
    base.window(img, [52, 22, 87, 34])
    tiny(img, 13, 15, "DME 1", LEGEND)
    tiny(img, 64, 15, "DME 2", LEGEND)
    tiny(img, 38, 4, "DDRMI", LEGEND)
    tiny(img, 17, 118, "ADF VOR", LEGEND, centre=True)
    tiny(img, 82, 118, "ADF VOR", LEGEND, centre=True)
    return img


@bitmap(7504)
def ddrmi_dial(row):
    img = new(81, 95)
    d = draw(img)
    d.ellipse([40 - 38, 49 - 38, 40 + 38, 49 + 38], fill=FACE, outline=(90, 90, 90))
    return img


@bitmap(7520)
def ddrmi_overlay(row):
    img = new(73, 73)
    d = draw(img)
    d.polygon([(36, 6), (33, 0), (39, 0)], fill=YELLOW)
    for a in (45, 90, 135, 180, 225, 270, 315):
        radial(d, 36, 36, 36, 39, a, WHITE)
    d.rectangle([26, 35, 46, 37], fill=YELLOW)
    d.rectangle([35, 30, 37, 44], fill=YELLOW)
    return img


@bitmap(7536)
def ddrmi_card(row):
    img = new(73, 73)
    d = draw(img)
    for a in range(0, 360, 5):
        radial(d, 36, 36, 27 if a % 10 == 0 else 31, 35, a, WHITE)
    for a in range(0, 360, 30):
        label = {0: "N", 90: "E", 180: "S", 270: "W"}.get(a, str(a // 10))
        x, y = polar(36, 36, 21, a)
        if a % 90 == 0:  # cardinal letters in a real face: the 3x5 N and S read as other signs
            base.text(img, (x, y), label, 8, YELLOW, "bold")
        else:
            tiny(img, x, y, label, WHITE, centre=True)
    return img


def pointer(width, height, pivot, double, colour):
    img = new(width, height)
    d = draw(img)
    px, py = pivot
    rows = (py - 2, py + 2) if double else (py,)
    for y in rows:
        d.line([(0, y), (width - 8, y)], fill=colour)
    d.polygon([(width - 1, py), (width - 9, py - 3), (width - 9, py + 3)], fill=colour)
    d.ellipse([px - 2, py - 2, px + 2, py + 2], fill=colour)
    return img


@bitmap(7552)
def ddrmi_needle_single(row):
    return pointer(69, 7, (34, 3), False, WHITE)


@bitmap(7568)
def ddrmi_needle_double(row):
    return pointer(69, 7, (34, 3), True, CYAN)


@bitmap(7584, 7600)
def ddrmi_selector(row):
    pics = []
    for k in range(2):
        img = new(20, 20)
        # Picture 0 is VOR, pointing at the VOR legend on the right; 1 is ADF, on the left.
        base.knob(img, 10, 10, 8, angle=40 if k == 0 else -40)
        pics.append(img)
    return pics


# ---- Clock ---------------------------------------------------------------------------------
@bitmap(7168)
def clock_bezel(row):
    img = round_bezel(69, 69, 34, 34, 29)
    base.bevel_box(img, [2, 2, 19, 17])
    tiny(img, 11, 10, "CHR", LEGEND, centre=True)
    base.bevel_box(img, [0, 51, 10, 68])
    base.bevel_box(img, [11, 51, 21, 68])
    tiny(img, 3, 58, "<", LEGEND)
    tiny(img, 14, 58, ">", LEGEND)
    return img


@bitmap(7184)
def clock_dial(row):
    img = new(57, 57)
    d = draw(img)
    d.ellipse([0, 0, 56, 56], fill=FACE, outline=(70, 70, 70))
    for s in range(60):
        radial(d, 28, 28, 20 if s % 5 == 0 else 24, 27, s * 6, WHITE)
    # 15 and 45 would sit under the time window (16,28, 37 x 13 on the gauge).
    for s in (30, 60):
        x, y = polar(28, 28, 14, s * 6)
        tiny(img, x, y, str(s), WHITE, centre=True)
    return img


@bitmap(7200)
def seconds_hand(row):
    img = new(26, 3)
    d = draw(img)
    d.line([(0, 1), (25, 1)], fill=WHITE)
    d.rectangle([0, 0, 4, 2], fill=WHITE)
    return img


@bitmap(7216)
def clock_mode_light(row):
    pics = []
    for lit in (False, True):
        img = new(18, 16, base.KEY)
        base.bevel_box(img, [0, 0, 17, 15])
        tiny(img, 9, 8, "ET", GREEN if lit else base.UNLIT, centre=True)
        pics.append(img)
    return pics
