"""Glareshield: flight control unit, EFIS control panel, barometric reference, FD/LS keys, and the
rotary selector knob shared with the engine start panel."""
import math

from . import base
from .base import (AMBER, GREEN, LEGEND, WHITE, WINDOW_BG, bitmap, draw, new, polar, tiny)

KNOB_ANGLES = [-60, -30, 0, 30, 60, 90]


def lamp(w, h, label, lit):
    """A pushbutton with its legend and the light bar (green when lit)."""
    img = new(w, h, base.KEY)
    base.bevel_box(img, [0, 0, w - 1, h - 1])
    if base.tiny_width(label) <= w - 2:
        tiny(img, w / 2, 5, label, LEGEND, centre=True)
    else:
        base.fit_text(img, (1, 1, w - 1, 9), label, LEGEND, "condbold", 8)
    d = draw(img)
    d.rectangle([5, h - 6, w - 6, h - 3], fill=GREEN if lit else base.UNLIT)
    return img


FCU_LAMPS = {6720: "AP1", 6752: "AP2", 6784: "A/THR", 6736: "LOC", 6800: "LVL", 6768: "APPR"}
FCU_LAMP_AT = {6720: (154, 52), 6752: (197, 52), 6784: (175, 76), 6736: (74, 76), 6800: (110, 76), 6768: (332, 76)}


@bitmap(*FCU_LAMPS)
def fcu_lamp(row):
    return [lamp(row.width, row.height, FCU_LAMPS[row.id], lit) for lit in (False, True)]


def label_pair(w, h, a, b, which):
    img = new(w, h, base.PANEL)
    tiny(img, 1, 0, a, WHITE if which == 0 else (130, 136, 142))
    tiny(img, w - base.tiny_width(b) - 1, 0, b, WHITE if which == 1 else (130, 136, 142))
    return img


@bitmap(6672)
def hdg_course(row):
    return [label_pair(32, 6, "HDG", "", 0), label_pair(32, 6, "CRS", "", 0)]


@bitmap(6688)
def spd_mach(row):
    return [label_pair(32, 6, "SPD", "", 0), label_pair(32, 6, "MACH", "", 0)]


@bitmap(6704)
def managed_dot(row):
    on = new(6, 6, WINDOW_BG)
    draw(on).ellipse([0, 0, 5, 5], fill=AMBER)
    return [new(6, 6, WINDOW_BG), on]


@bitmap(6816)
def alt_legend(row):
    img = new(108, 6, base.PANEL)
    tiny(img, 0, 0, "ALT", WHITE)
    d = draw(img)
    d.line([(14, 2), (26, 2)], fill=WHITE)
    tiny(img, 30, 0, "LVL/CH", WHITE)
    d.line([(55, 2), (72, 2)], fill=WHITE)
    tiny(img, 76, 0, "V/S", WHITE)
    return img


@bitmap(6832)
def hdg_vs_trk_fpa(row):
    pics = []
    for k in range(2):
        img = new(40, 20, base.PANEL)
        tiny(img, 2, 2, "HDG V/S", WHITE if k == 0 else (130, 136, 142))
        tiny(img, 2, 11, "TRK FPA", WHITE if k == 1 else (130, 136, 142))
        pics.append(img)
    return pics


@bitmap(6864)
def alt_increment(row):
    pics = []
    for k in range(2):
        img = new(27, 27)
        d = draw(img)
        d.ellipse([0, 0, 26, 26], fill=(56, 60, 64), outline=base.KNOB_RIM)
        a = -45 if k == 0 else 45
        d.line([polar(13, 13, 8, a), polar(13, 13, 13, a)], fill=WHITE, width=2)
        pics.append(img)
    return pics


def turning(size, frames, r):
    pics = []
    for k in range(frames):
        img = new(size, size)
        c = (size - 1) / 2
        base.knob(img, c, c, r, grips=12, phase=k * 30.0 / frames)
        pics.append(img)
    return pics


@bitmap(6880)
def heading_knob(row):
    return turning(26, 8, 12)


@bitmap(6896)
def speed_knob(row):
    return turning(25, 2, 12)


@bitmap(6912)
def altitude_knob(row):
    return turning(13, 2, 6)


@bitmap(6656)
def fcu_panel(row):
    img = base.panel(379, 99)
    d = draw(img)
    for box in ((10, 11, 39, 26), (80, 11, 109, 26), (232, 11, 281, 26), (314, 11, 363, 26)):
        base.window(img, box, WINDOW_BG)
    for x, y in ((2, 38), (182, 38)):
        base.bevel_box(img, [x, y, x + 12, y + 12])
    tiny(img, 240, 31, "100", LEGEND)
    tiny(img, 268, 31, "1000", LEGEND)
    for (x, y), kid in ((FCU_LAMP_AT[k], k) for k in FCU_LAMPS):
        img.paste(lamp(26, 21 if kid in (6720, 6752, 6784) else 16, FCU_LAMPS[kid], False), (x, y))
    for cx, cy, r in ((33, 56, 13), (87, 56, 13), (261, 51, 13), (344, 51, 13)):
        d.ellipse([cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2], fill=base.PANEL_EDGE)
    d.line([(140, 4), (140, 95)], fill=base.PANEL_EDGE)
    d.line([(226, 4), (226, 95)], fill=base.PANEL_EDGE)
    tiny(img, 300, 90, "FCU", LEGEND)
    return img


# ---- EFIS control panel ----------------------------------------------------------------------
@bitmap(10752)
def selector_knob(row):
    pics = []
    for a in KNOB_ANGLES:
        img = new(24, 24)
        d = draw(img)
        d.ellipse([1, 1, 22, 22], fill=base.KNOB, outline=base.KNOB_RIM)
        d.polygon([polar(11.5, 11.5, 11, a), polar(11.5, 11.5, 4, a - 25), polar(11.5, 11.5, 4, a + 25)],
                  fill=(200, 200, 200))
        d.line([polar(11.5, 11.5, 3, a), polar(11.5, 11.5, 10, a)], fill=WHITE)
        pics.append(img)
    return pics


MCP_LAMPS = {10784: "CSTR", 10800: "WPT", 10816: "VOR.D", 10832: "NDB", 10848: "ARPT"}


@bitmap(*MCP_LAMPS)
def mcp_lamp(row):
    return [lamp(26, 16, MCP_LAMPS[row.id], lit) for lit in (False, True)]


@bitmap(10864)
def adf_vor_selector(row):
    pics = []
    for k in range(3):
        img = new(28, 16, base.PANEL)
        d = draw(img)
        d.rectangle([4, 6, 23, 10], fill=(30, 32, 34))
        x = (6, 14, 22)[k]
        d.rectangle([x - 3, 2, x + 3, 14], fill=(220, 220, 220), outline=(60, 60, 60))
        pics.append(img)
    return pics


@bitmap(10496)
def mcp_panel(row):
    img = base.panel(142, 102)
    for kid, x in zip(MCP_LAMPS, (7, 34, 61, 88, 115)):
        img.paste(lamp(26, 16, MCP_LAMPS[kid], False), (x, 7))
    # Legends round each knob on an ellipse, wide enough that neighbours do not touch.
    for (cx, cy), rx, labels in (((40, 61), 26, ["LS", "VOR", "NAV", "ARC", "PLAN"]),
                                 ((113, 61), 22, ["10", "20", "40", "80", "160", "320"])):
        for a, s in zip(KNOB_ANGLES, labels):
            x = cx + rx * math.sin(math.radians(a))
            y = cy - 20 * math.cos(math.radians(a))
            tiny(img, x, y, s, LEGEND, centre=True)
    for x, n in ((26, "1"), (99, "2")):
        tiny(img, x - 13, 86, "ADF", LEGEND)
        tiny(img, x + 29, 86, "VOR", LEGEND)
        # Above the selector: below it the 16 px picture at y 83 leaves no room.
        tiny(img, x + 14, 78, n, LEGEND, centre=True)
    return img


@bitmap(4096)
def baro_panel(row):
    img = base.panel(58, 67, screws=False)
    d = draw(img)
    base.window(img, [4, 5, 53, 20], WINDOW_BG)
    tiny(img, 2, 28, "INHG", LEGEND)
    tiny(img, 38, 28, "HPA", LEGEND)
    d.ellipse([17, 39, 43, 65], fill=base.PANEL_EDGE)
    base.knob(img, 30, 52, 12, grips=12)
    # Below the centre, clear of the pointer, which turns about 30,52 mostly to the right and up.
    tiny(img, 30, 59, "STD", LEGEND, centre=True)
    return img


@bitmap(4112)
def baro_unit(row):
    pics = []
    for k in range(2):
        img = new(30, 8, base.PANEL)
        d = draw(img)
        d.rectangle([0, 2, 29, 5], fill=(40, 44, 48))
        x = 24 if k == 0 else 5
        d.rectangle([x - 4, 1, x + 4, 6], fill=AMBER)
        pics.append(img)
    return pics


@bitmap(4128)
def baro_pointer(row):
    img = new(14, 3)
    draw(img).line([(0, 1), (13, 1)], fill=WHITE)
    draw(img).line([(9, 0), (13, 0)], fill=WHITE)
    return img


@bitmap(7648)
def fd_frame(row):
    img = base.panel(58, 16, screws=False)
    return img


@bitmap(7664, 7680)
def fd_ls(row):
    label = "FD" if row.id == 7664 else "LS"
    return [lamp(26, 16, label, lit) for lit in (False, True)]
