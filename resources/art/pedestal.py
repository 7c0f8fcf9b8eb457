"""Pedestal and main-panel controls: levers, switches, radio, transponder and audio panels, the
MCDU, the clock's and chronometer's panels and the thrust quadrant."""
import math

from . import base
from .base import (AMBER, DARK, GREEN, LEGEND, RED, WHITE, bitmap, draw, new, polar, text,
                   tiny)

SLOT = (16, 18, 20)


def detent_panel(w, h, slot, marks, title):
    """Lever quadrant: a slot and detent marks with their legends to the right."""
    img = base.panel(w, h)
    d = draw(img)
    x0, y0, x1, y1 = slot
    d.rectangle(slot, fill=SLOT, outline=base.PANEL_EDGE)
    for y, label in marks:
        r = int(math.floor(y))
        d.line([(62, r), (70, r)], fill=WHITE)
        tiny(img, 72, r - 2, label, LEGEND)
    tiny(img, 10, h - 8, title, LEGEND)  # clear of the corner screw
    return img


@bitmap(7888)
def flaps_panel(row):
    marks = [(28 + v * 0.003479, s) for v, s in ((0, "0"), (4096, "1"), (8192, "2"), (12288, "3"), (16384, "FULL"))]
    return detent_panel(89, 103, (41, 22, 49, 98), marks, "FLAPS")


@bitmap(7456)
def spoilers_panel(row):
    marks = [(18 + v * 0.002564, s) for v, s in ((-3900.156, "ARM"), (0, "RET"), (8283, "1/2"), (16383, "FULL"))]
    return detent_panel(89, 103, (41, 6, 49, 74), marks, "SPD BRK")


def lever_knob(w, h, colour=(200, 200, 200)):
    img = new(w, h, DARK)
    d = draw(img)
    d.rectangle([0, 0, w - 1, h - 1], fill=(150, 154, 158), outline=(40, 40, 40))
    d.rectangle([2, 2, w - 3, h // 2 - 1], fill=colour)
    d.line([(1, h // 2), (w - 2, h // 2)], fill=(60, 60, 60))
    return img


@bitmap(7904)
def flap_lever(row):
    return lever_knob(27, 16, (220, 220, 220))


@bitmap(7472)
def spoiler_lever(row):
    return lever_knob(25, 16, (240, 240, 240))


# ---- Lights panel ------------------------------------------------------------------------------
LIGHT_SWITCHES = [((19, 23), "STROBE"), ((52, 23), "BEACON"), ((87, 23), "WING"), ((121, 23), "NAV&LOGO"),
                  ((19, 62), "RWY TURN"), ((121, 62), "NOSE"), ((212, 23), "PANEL"), ((278, 23), "DOME"),
                  ((212, 61), "SEAT BELTS"), ((278, 61), "NO SMOKING")]


def toggle(w, h, on):
    img = new(w, h, base.PANEL)
    d = draw(img)
    cx, cy = w // 2, h // 2
    d.ellipse([cx - 4, cy - 4, cx + 4, cy + 4], fill=(150, 150, 150), outline=base.PANEL_EDGE)
    if on:
        d.rectangle([cx - 2, 0, cx + 2, cy], fill=(225, 225, 225), outline=(90, 90, 90))
    else:
        d.rectangle([cx - 2, cy, cx + 2, h - 1], fill=(225, 225, 225), outline=(90, 90, 90))
    if w >= 20:
        tiny(img, 1, 1, "ON", LEGEND)
    return img


@bitmap(7728)
def toggle_switch(row):
    return [toggle(22, 16, False), toggle(22, 16, True)]


@bitmap(7744)
def landing_switch(row):
    return [toggle(20, 20, False), toggle(20, 20, True)]


@bitmap(7712)
def lights_panel(row):
    img = base.panel(356, 78)
    d = draw(img)
    for (x, y), label in LIGHT_SWITCHES:
        # RWY TURN is wider than its click box: keep it clear of the landing switch at x 44.
        cx = min(x + 11, 42 - base.tiny_width(label) / 2) if x < 40 else x + 11
        tiny(img, cx, y - 5, label, LEGEND, centre=True)
        img.paste(toggle(22, 16, False), (x, y))
    for x in (44, 90):
        img.paste(toggle(20, 20, False), (x, 58))
    tiny(img, 78, 52, "LAND", LEGEND, centre=True)
    tiny(img, 60, 3, "EXT LT", LEGEND)
    tiny(img, 222, 3, "INT LT", LEGEND)
    d.line([(195, 6), (195, 72)], fill=base.PANEL_EDGE)
    d.line([(312, 6), (312, 72)], fill=base.PANEL_EDGE)
    for y, label in ((16, "MASTER SW"), (50, "START")):
        base.bevel_box(img, [322, y, 347, y + 15])
        tiny(img, 334, y - 6, label if len(label) < 7 else "MASTER", LEGEND, centre=True)
        d.rectangle([326, y + 10, 343, y + 12], fill=base.UNLIT)
    tiny(img, 326, 70, "APU", LEGEND)
    return img


# ---- Landing gear, gear lever, parking brake ------------------------------------------------------
@bitmap(4176)
def landing_gear_panel(row):
    img = base.panel(71, 79, screws=False)
    d = draw(img)
    tiny(img, 35, 4, "LDG GEAR", LEGEND, centre=True)
    for x in (12, 29, 46):
        d.rectangle([x - 1, 21, x + 14, 42], fill=DARK, outline=base.PANEL_EDGE)
    tiny(img, 35, 48, "AUTO BRK", LEGEND, centre=True)
    for x, label in ((7, "LO"), (24, "MED"), (45, "MAX")):
        base.bevel_box(img, [x, 57, x + 15, 72])
        tiny(img, x + 8, 75, label, LEGEND, centre=True)
    return img


@bitmap(4192)
def gear_transit(row):
    lit = new(14, 6, DARK)
    draw(lit).rectangle([1, 1, 12, 4], fill=RED)
    return [new(14, 6, DARK), lit]


@bitmap(4208)
def gear_down(row):
    lit = new(12, 12, DARK)
    d = draw(lit)
    d.polygon([(1, 2), (10, 2), (5, 10)], outline=GREEN)
    d.polygon([(3, 3), (8, 3), (5, 7)], fill=GREEN)
    return [new(12, 12, DARK), lit]


@bitmap(4224)
def autobrake_on(row):
    lit = new(12, 6, base.KEY)
    tiny(lit, 6, 3, "ON", base.LIGHT_BLUE, centre=True)
    return [new(12, 6, base.KEY), lit]


@bitmap(4240)
def autobrake_decel(row):
    lit = new(12, 6, base.KEY)
    tiny(lit, 6, 3, "DEC", GREEN, centre=True)
    return [new(12, 6, base.KEY), lit]


@bitmap(7424)
def gear_lever_panel(row):
    img = base.panel(55, 95)
    d = draw(img)
    d.rectangle([24, 10, 30, 86], fill=SLOT)
    tiny(img, 44, 12, "UP", LEGEND, centre=True)
    tiny(img, 44, 82, "DN", LEGEND, centre=True)
    tiny(img, 27, 92, "GEAR", LEGEND, centre=True)  # below the handle, between the screws
    return img


@bitmap(7440)
def gear_handle(row):
    pics = []
    for down in (False, True):
        img = new(25, 80)
        d = draw(img)
        knob_y = 62 if down else 4
        d.rectangle([10, 8, 14, 72], fill=(190, 190, 190))
        d.ellipse([1, knob_y, 23, knob_y + 14], fill=(235, 235, 235), outline=(60, 60, 60))
        d.ellipse([8, knob_y + 4, 16, knob_y + 10], outline=(120, 120, 120))
        pics.append(img)
    return pics


@bitmap(5632)
def parking_brake_panel(row):
    img = base.panel(63, 46)
    d = draw(img)
    tiny(img, 32, 4, "PARK BRK", LEGEND, centre=True)
    d.ellipse([12, 23, 24, 35], fill=SLOT)
    # The handle turns about 18,29 from right (OFF, tip at x 33) to down (ON, tip at y 44).
    tiny(img, 38, 19, "OFF", LEGEND)
    tiny(img, 28, 39, "ON", RED)
    return img


@bitmap(5648)
def parking_brake_handle(row):
    # Short enough that, turned down to ON, it ends inside the 46 px panel.
    img = new(21, 10)
    d = draw(img)
    d.ellipse([1, 1, 9, 9], fill=(170, 170, 170))
    d.rectangle([5, 3, 17, 6], fill=(210, 40, 40))
    d.rectangle([15, 0, 20, 9], fill=(230, 50, 50))
    return img


# ---- Rudder trim, chronometer ------------------------------------------------------------------------
@bitmap(7232)
def rudder_trim_panel(row):
    img = base.panel(63, 57, screws=False)
    base.window(img, [3, 3, 59, 16])
    tiny(img, 21, 20, "RUD TRIM", LEGEND, centre=True)
    tiny(img, 3, 48, "L", LEGEND)
    tiny(img, 37, 48, "R", LEGEND)
    base.bevel_box(img, [45, 37, 59, 51])
    tiny(img, 46, 31, "RST", LEGEND)
    return img


@bitmap(7264)
def rudder_trim_knob(row):
    pics = []
    for a in (-35, 0, 35):
        img = new(25, 25)
        base.knob(img, 12, 12, 11, angle=a, grips=0)
        d = draw(img)
        d.line([polar(12, 12, 3, a - 90), polar(12, 12, 3, a + 90)], fill=(90, 90, 90))
        pics.append(img)
    return pics


@bitmap(7248)
def chrono_panel(row):
    img = base.panel(65, 77)
    d = draw(img)
    base.bevel_box(img, [18, 7, 45, 32])
    base.fit_text(img, (19, 12, 45, 22), "CHRONO", LEGEND, "condbold", 8)
    tiny(img, 32, 44, "SIDE STICK", LEGEND, centre=True)
    tiny(img, 32, 51, "PRIORITY", LEGEND, centre=True)
    d.rectangle([16, 58, 48, 70], fill=DARK, outline=base.PANEL_EDGE)
    tiny(img, 32, 64, "<", (90, 40, 20), centre=True)
    return img


# ---- Radio, transponder, audio ---------------------------------------------------------------------
def key(w, h, label, lit, colour=GREEN):
    img = new(w, h, base.KEY)
    base.bevel_box(img, [0, 0, w - 1, h - 1])
    if base.tiny_width(label) <= w - 2:
        tiny(img, w / 2, 5 if h < 18 else 6, label, LEGEND, centre=True)
    else:
        base.fit_text(img, (1, 1, w - 1, 9), label, LEGEND, "condbold", 8)
    draw(img).rectangle([4, h - 5, w - 5, h - 3], fill=colour if lit else base.UNLIT)
    return img


RADIO_KEYS = {5904: "VHF1", 5920: "VHF2", 5936: "NAV1", 5952: "NAV2", 5968: "ADF"}


@bitmap(*RADIO_KEYS)
def radio_key(row):
    return [key(26, 16, RADIO_KEYS[row.id], lit) for lit in (False, True)]


@bitmap(5984)
def sel_light(row):
    return [key(15, 15, "SEL", lit, WHITE) for lit in (False, True)]


@bitmap(6000)
def power_switch(row):
    pics = []
    for on in (False, True):
        img = new(11, 21, base.PANEL)
        d = draw(img)
        d.ellipse([2, 7, 8, 13], fill=(150, 150, 150))
        if on:
            d.rectangle([4, 0, 6, 10], fill=(225, 225, 225))
        else:
            d.rectangle([4, 10, 6, 20], fill=(225, 225, 225))
        pics.append(img)
    return pics


def dual_knob(img, cx, cy):
    base.knob(img, cx, cy, 14, grips=16)
    base.knob(img, cx, cy, 8, grips=10, body=(50, 52, 54))


@bitmap(5888)
def radio_panel(row):
    img = base.panel(222, 103)
    base.window(img, [19, 11, 90, 24])
    base.window(img, [131, 11, 202, 24])
    tiny(img, 55, 4, "ACTIVE", LEGEND, centre=True)
    tiny(img, 166, 4, "STBY/CRS", LEGEND, centre=True)
    base.bevel_box(img, [97, 9, 124, 28])
    base.fit_text(img, (98, 12, 124, 26), "\u21c4", WHITE, "bold", 12)
    for kid, (x, y) in zip(RADIO_KEYS, ((11, 52), (73, 52), (11, 34), (42, 34), (73, 34))):
        img.paste(key(26, 16, RADIO_KEYS[kid], False), (x, y))
    img.paste(key(15, 15, "SEL", False, WHITE), (48, 53))
    dual_knob(img, 170, 51)
    tiny(img, 192, 72, "ON", LEGEND)
    tiny(img, 14, 88, "RMP", LEGEND)
    return img


@bitmap(7968)
def xpndr_panel(row):
    img = base.panel(222, 103)
    base.window(img, [83, 4, 154, 17])
    digits = [("1", 89, 32), ("2", 111, 32), ("3", 133, 32), ("4", 89, 52), ("5", 111, 52), ("6", 133, 52),
              ("7", 89, 72), ("0", 111, 72), ("CLR", 133, 72)]
    for label, x, y in digits:
        base.bevel_box(img, [x, y, x + 15, y + 15])
        tiny(img, x + 8, y + 8, label if label != "CLR" else "C", LEGEND, centre=True)
    base.bevel_box(img, [175, 43, 195, 63])
    base.fit_text(img, (176, 48, 195, 58), "IDENT", LEGEND, "condbold", 7)
    # Mode legends where the knob's pointer stands for each mode (-50, 0, +50 degrees about 45,38).
    tiny(img, 28, 23, "OFF", LEGEND, centre=True)
    tiny(img, 46, 18, "STBY", LEGEND, centre=True)
    tiny(img, 65, 23, "XPDR", LEGEND, centre=True)
    tiny(img, 45, 90, "ATC", LEGEND, centre=True)
    return img


@bitmap(7984)
def xpndr_knob(row):
    pics = []
    for a in (-50, 0, 50):
        img = new(25, 25)
        base.knob(img, 12, 12, 11, angle=a, grips=0)
        pics.append(img)
    return pics


@bitmap(7992)
def ident_light(row):
    off = new(9, 9, base.PANEL)
    on = new(9, 9, base.PANEL)
    draw(off).ellipse([0, 0, 8, 8], fill=base.UNLIT)
    draw(on).ellipse([0, 0, 8, 8], fill=GREEN)
    return [off, on]


AUDIO_KEYS = {8016: "VHF1", 8032: "VHF2", 8048: "VOR1", 8064: "VOR2", 8080: "ADF", 8096: "MKR"}


@bitmap(*AUDIO_KEYS)
def audio_key(row):
    return [key(19, 19, AUDIO_KEYS[row.id], lit) for lit in (False, True)]


@bitmap(8112, 8128)
def voice_reset(row):
    label = "VOICE" if row.id == 8112 else "RESET"
    return [key(26, 16, label, lit, WHITE) for lit in (False, True)]


@bitmap(8000)
def audio_panel(row):
    img = base.panel(222, 103)
    for i, label in enumerate(("VHF1", "VHF2", "HF", "CAB", "INT", "PA")):
        cx = 28 + 33 * i
        base.knob(img, cx, 26, 9, grips=8)
        tiny(img, cx, 10, label, LEGEND, centre=True)
    for kid, x in zip(AUDIO_KEYS, (18, 48, 78, 108, 138, 168)):
        img.paste(key(19, 19, AUDIO_KEYS[kid], False), (x, 80))
    img.paste(key(26, 16, "VOICE", False, WHITE), (59, 50))
    img.paste(key(26, 16, "RESET", False, WHITE), (88, 50))
    tiny(img, 190, 56, "ACP", LEGEND)
    return img


# ---- MCDU ------------------------------------------------------------------------------------------
@bitmap(9472)
def mcdu(row):
    img = base.panel(249, 237, (58, 64, 70))
    d = draw(img)
    d.rectangle([31, 8, 218, 186], fill=DARK, outline=base.PANEL_EDGE)
    for k in range(6):
        y = 27 + [0, 28, 57, 86, 115, 143][k]
        for x, mark in ((5, ">"), (220, "<")):
            base.bevel_box(img, [x, y, x + 23, y + 13])
            d.line([(x + 4, y + 6), (x + 19, y + 6)], fill=LEGEND)
        d.line([(29, y + 6), (31, y + 6)], fill=LEGEND)
        d.line([(218, y + 6), (220, y + 6)], fill=LEGEND)
    # Page keys with the names the key table gives them; the two arrow keys carry arrows.
    keys = [(55, 191, "PROG"), (91, 191, "INIT"), (126, 191, "PREV\nPAGE"), (162, 191, "UP"), (19, 191, "DIR"),
            (197, 191, "RAD\nNAV"), (19, 213, "F-PLN"), (55, 213, "CLR"), (91, 213, "DATA"),
            (126, 213, "NEXT\nPAGE"), (162, 213, "DOWN"), (197, 213, "MCDU\nMENU")]
    for x, y, label in keys:
        base.bevel_box(img, [x, y, x + 32, y + 19])
        cx = x + 16
        if label in ("UP", "DOWN"):
            tip, foot = (y + 5, y + 14) if label == "UP" else (y + 14, y + 5)
            d.polygon([(cx, tip), (cx - 5, foot), (cx + 5, foot)], fill=LEGEND)
        elif "\n" in label:
            for i, line in enumerate(label.split("\n")):
                base.fit_text(img, (x + 1, y + 1 + 9 * i, x + 32, y + 10 + 9 * i), line, LEGEND, "condbold", 8)
        else:
            base.fit_text(img, (x + 1, y + 4, x + 32, y + 16), label, LEGEND, "condbold", 9)
    return img


# ---- Thrust quadrant ---------------------------------------------------------------------------------
def lever_y(v):
    """Row of the middle of the lever's grip (rows 2..16 of the slider picture at 58,88) for a lever
    value (1.0 full forward, 0 idle, below 0 reverse)."""
    return 88 + 9 - 80 * v


@bitmap(9216)
def throttle_panel(row):
    img = base.panel(196, 176, (48, 52, 58))
    d = draw(img)
    for x in (70, 116):
        d.rectangle([x, 10, x + 10, 168], fill=SLOT)
    for v, label in ((1.0, "TOGA"), (0.9, "FLX"), (0.8, "CL"), (0.0, "IDLE"), (-0.25, "REV")):
        y = int(lever_y(v))
        d.line([(60, y), (67, y)], fill=WHITE)
        d.line([(129, y), (136, y)], fill=WHITE)
        tiny(img, 98 - base.tiny_width(label) // 2, y - 2, label, LEGEND if v >= 0 else AMBER)
    for x in (26, 154):
        d.rectangle([x - 1, 13, x + 16, 162], outline=base.PANEL_EDGE)
    tiny(img, 22, 166, "TRIM", LEGEND)
    tiny(img, 150, 166, "TRIM", LEGEND)
    tiny(img, 44, 4, "DN", LEGEND)
    tiny(img, 44, 160, "UP", LEGEND)
    return img


@bitmap(9232, 9248)
def thrust_lever(row):
    img = new(34, 30)
    d = draw(img)
    d.rectangle([13, 14, 21, 29], fill=(120, 124, 128))
    # Grips narrower than the picture leave the detent legends between the levers readable.
    d.rounded_rectangle([3, 2, 30, 16], radius=4, fill=(205, 208, 210), outline=(50, 50, 50))
    text(img, (17, 9), "1" if row.id == 9232 else "2", 9, (30, 30, 30), "bold")
    return img


def wheel(w, h, index_band):
    img = new(w, h, (30, 30, 32))
    d = draw(img)
    for y in range(0, h, 6):
        d.line([(1, y), (w - 2, y)], fill=(110, 110, 114))
        d.line([(1, y + 1), (w - 2, y + 1)], fill=(70, 70, 74))
    if index_band:
        mid = h // 2
        d.rectangle([0, mid - 2, w - 1, mid + 2], fill=WHITE)
    return img


@bitmap(9264, 9280)
def trim_wheel(row):
    return wheel(16, 200, True)


@bitmap(9296, 9312)
def side_wheel(row):
    return wheel(18, 230, False)
