"""Engine/warning display, system display pages and their symbols, the ECAM control panel and
the master lights."""

from . import base
from .base import (AMBER, BLUE, CYAN, DARK, GREEN, GREY, LEGEND, RED, WHITE, YELLOW, bitmap, draw, new, polar,
                   radial, tiny)
from .standby import angle_for, table_angles


def arc(d, cx, cy, r, a0, a1, colour, width=1):
    """Arc from angle a0 to a1 (clockwise from up)."""
    d.arc([cx - r, cy - r, cx + r, cy + r], a0 - 90, a1 - 90, fill=colour, width=width)


def dial(img, cx, cy, points, ticks, r_tick=(15, 20), r_arc=20, long_ticks=(), labels=(), red_from=None,
         colour=WHITE):
    """Arc and graduations of a needle whose table is `points` (value, x, y) about cx, cy."""
    d = draw(img)
    table = table_angles(points, cx, cy)
    # A table whose angles fall with the value (the rudder) still gets the short arc between its ends.
    a_lo, a_hi = sorted((angle_for(table, points[0][0]), angle_for(table, points[-1][0])))
    arc(d, cx, cy, r_arc, a_lo, a_hi, colour)
    if red_from is not None:
        r0, r1 = sorted((angle_for(table, red_from[0]), angle_for(table, red_from[1])))
        arc(d, cx, cy, r_arc, r0, r1, RED, width=2)
    for v in ticks:
        a = angle_for(table, v)
        r0 = r_tick[0] - (1 if v in long_ticks else 0)
        radial(d, cx, cy, r0, r_tick[1], a, colour)
    for v, s in labels:
        x, y = polar(cx, cy, r_tick[0] - 6, angle_for(table, v))
        tiny(img, x, y, s, colour, centre=True)


# ---- E/WD ------------------------------------------------------------------------------------
@bitmap(9728)
def ewd_background(row):
    img = new(215, 192, DARK)
    d = draw(img)
    for y, a, b in ((30, "N1", "%"), (76, "EGT", "C"), (99, "N2", "%"), (117, "FF", "KG/H")):
        tiny(img, 64, y, a, WHITE, centre=True)
        tiny(img, 64, y + 7, b, CYAN, centre=True)
    tiny(img, 140, 60, "FOB", WHITE)
    tiny(img, 200, 60, "KG", CYAN)
    d.line([(6, 135), (209, 135)], fill=WHITE)
    d.line([(134, 138), (134, 188)], fill=WHITE)
    d.line([(132, 22), (132, 48)], fill=GREY)
    return img


N1_FACES = {
    1: ((20, 20), [(0, 6, 34), (50, 6, 6), (100, 34, 6)]),
    3: ((20, 20), [(0, 6, 34), (50, 6, 6), (100, 33, 6)]),
}
EGT_FACES = {
    2: ((21, 20), [(0, 6, 34), (800, 6, 6)]),
    4: ((20, 20), [(0, 6, 34), (800, 6, 6)]),
}


@bitmap(10240)
def dial_faces(row):
    pics = []
    off = new(42, 42)
    d = draw(off)
    arc(d, 20, 20, 19, -135, 45, AMBER)
    tiny(off, 20, 26, "XX", AMBER, centre=True)
    pics.append(off)
    for k in range(1, 5):
        img = new(42, 42)
        if k in N1_FACES:
            (cx, cy), pts = N1_FACES[k]
            dial(img, cx, cy, pts, range(0, 101, 10), r_tick=(15, 19), r_arc=19, long_ticks=(0, 50, 100),
                 labels=((50, "5"), (100, "10")))
            table = table_angles(pts, cx, cy)
            arc(draw(img), cx, cy, 19, angle_for(table, 100), angle_for(table, 110), RED, width=2)
        else:
            (cx, cy), pts = EGT_FACES[k]
            dial(img, cx, cy, pts, range(0, 801, 200), r_tick=(15, 19), r_arc=19, long_ticks=(0, 800),
                 labels=((400, "4"), (800, "8")))
            table = table_angles(pts, cx, cy)
            arc(draw(img), cx, cy, 19, angle_for(table, 800), angle_for(table, 1000), RED, width=2)
        pics.append(img)
    return pics


@bitmap(9776)
def ecam_needle(row):
    img = new(19, 3)
    d = draw(img)
    d.line([(0, 1), (18, 1)], fill=GREEN)
    d.line([(10, 0), (18, 0)], fill=GREEN)
    d.line([(10, 2), (18, 2)], fill=GREEN)
    return img


@bitmap(9760)
def athr_needle(row):
    img = new(22, 5)
    d = draw(img)
    d.line([(17, 0), (17, 4)], fill=CYAN)
    d.line([(17, 0), (21, 0)], fill=CYAN)
    d.line([(17, 4), (21, 4)], fill=CYAN)
    return img


@bitmap(9744)
def lever_needle(row):
    img = new(22, 5)
    d = draw(img)
    d.ellipse([16, 0, 20, 4], outline=WHITE)
    return img


@bitmap(9792)
def reverser(row):
    lit = new(19, 9, DARK)
    d = draw(lit)
    d.rectangle([0, 0, 18, 8], outline=AMBER)
    tiny(lit, 9.5, 4.5, "REV", GREEN, centre=True)
    return [new(19, 9), lit]


@bitmap(9824)
def flap_legend(row):
    img = new(40, 9)
    tiny(img, 20, 4, "FLAP", WHITE, centre=True)
    return img


FLAP_POS = [(6 + 10.4 * k, 5 + 4.0 * k) for k in range(6)]
FLAP_LABELS = ["0", "1", "1+F", "2", "3", "FULL"]


@bitmap(9840)
def flap_surface(row):
    pics = []
    for k in range(6):
        img = new(64, 30)
        d = draw(img)
        for (x, y) in FLAP_POS[1:]:
            d.rectangle([x - 1, y - 1, x + 1, y + 1], fill=WHITE)
        if k > 0:
            x, y = FLAP_POS[k]
            d.polygon([(2, 2), (x, y - 2), (x, y + 2), (2, 6)], fill=GREEN)
        else:
            d.polygon([(2, 2), (8, 3), (2, 6)], fill=GREEN)
        pics.append(img)
    return pics


@bitmap(9872)
def flap_handle(row):
    pics = []
    for k in range(6):
        img = new(64, 30)
        if k > 0:
            x, y = FLAP_POS[k]
            s = FLAP_LABELS[k]
            tiny(img, min(63 - base.tiny_width(s), int(x) - 2), int(y) - 8 if k > 1 else int(y) + 4, s, CYAN)
        pics.append(img)
    return pics


# ---- SD --------------------------------------------------------------------------------------
@bitmap(8704)
def sd_background(row):
    return new(198, 148, DARK)


def page(title):
    img = new(198, 148, DARK)
    d = draw(img)
    w = base.tiny_width(title)
    tiny(img, 198 - w - 3, 141, title, WHITE)
    d.line([(198 - w - 4, 147), (197, 147)], fill=WHITE)
    return img


ENG_DIALS = [
    ((38, 22), [(0, 23, 36), (10, 23, 8), (20, 51, 8)], range(0, 21, 5), "QT"),
    ((99, 22), [(0, 85, 36), (10, 85, 8), (20, 113, 8)], range(0, 21, 5), None),
    ((38, 60), [(0, 23, 74), (50, 23, 46), (100, 51, 46)], range(0, 101, 25), "PSI"),
    ((99, 60), [(0, 85, 75), (50, 85, 46), (100, 113, 46)], range(0, 101, 25), None),
    ((38, 115), [(0, 23, 129), (50, 23, 101), (100, 51, 101)], range(0, 101, 25), "%"),
    ((99, 115), [(0, 85, 130), (50, 85, 101), (100, 113, 101)], range(0, 101, 25), None),
]


@bitmap(8864)
def eng_page(row):
    img = page("ENGINE")
    for (cx, cy), pts, ticks, unit in ENG_DIALS:
        dial(img, cx, cy, pts, ticks, r_tick=(15, 20), r_arc=20, long_ticks=(pts[0][0], pts[1][0], pts[2][0]))
    for y, label, unit in ((14, "OIL", "QT"), (52, "OIL", "PSI"), (107, "N2", "%")):
        tiny(img, 69, y, label, WHITE, centre=True)
        tiny(img, 69, y + 7, unit, CYAN, centre=True)
    # One heading over the two engines' vibration readouts (140,21 and 171,21).
    tiny(img, 170, 6, "VIB", WHITE, centre=True)
    tiny(img, 154, 15, "1", CYAN, centre=True)
    tiny(img, 185, 15, "2", CYAN, centre=True)
    return img


@bitmap(9056)
def cruise_page(row):
    img = page("CRUISE")
    d = draw(img)
    tiny(img, 6, 10, "F.USED", WHITE)
    tiny(img, 60, 23, "KG", CYAN)
    tiny(img, 6, 42, "OIL", WHITE)
    tiny(img, 60, 54, "QT", CYAN)
    # One heading over the two engines' vibration readouts (140,21 and 171,21).
    tiny(img, 170, 6, "VIB", WHITE, centre=True)
    tiny(img, 154, 15, "1", CYAN, centre=True)
    tiny(img, 185, 15, "2", CYAN, centre=True)
    tiny(img, 126, 92, "CAB V/S", WHITE)
    tiny(img, 126, 114, "CAB ALT", WHITE)
    d.line([(4, 70), (120, 70)], fill=GREY)
    tiny(img, 6, 80, "AIR", WHITE)
    return img


@bitmap(9136)
def press_page(row):
    img = page("CAB PRESS")
    dial(img, 102, 47, [(-2000, 102, 66), (0, 82, 47), (2000, 102, 28)], (-2000, -1000, 0, 1000, 2000),
         r_tick=(14, 19), r_arc=19, long_ticks=(-2000, 0, 2000), labels=((0, "0"), (2000, "2")))
    dial(img, 169, 50, [(0, 155, 63), (10000, 182, 36)], range(0, 10001, 2000), r_tick=(14, 19), r_arc=19,
         long_ticks=(0, 10000), labels=((0, "0"), (10000, "10")), red_from=(8000, 10000))
    dial(img, 28, 50, [(0, 13, 64), (30000, 41, 36)], range(0, 30001, 10000), r_tick=(14, 19), r_arc=19,
         long_ticks=(0, 30000), labels=((0, "0"), (30000, "8")))
    tiny(img, 16, 76, "DELTA P", WHITE)
    tiny(img, 88, 76, "V/S", WHITE)
    tiny(img, 150, 76, "CAB ALT", WHITE)
    return img


def box(img, x, y, w, h, label, colour=WHITE):
    d = draw(img)
    d.rectangle([x, y, x + w, y + h], outline=GREY)
    if label:
        tiny(img, x + 2, y - 6, label, colour)


@bitmap(8848)
def elec_page(row):
    img = page("ELEC")
    d = draw(img)
    box(img, 42, 15, 33, 22, "BAT 1")
    box(img, 115, 15, 33, 22, "BAT 2")
    tiny(img, 67, 30, "V", CYAN)
    tiny(img, 140, 30, "V", CYAN)
    box(img, 16, 51, 33, 22, "DC BUS")
    box(img, 79, 54, 33, 15, "AVIONICS")
    box(img, 144, 54, 33, 15, "DC BAT")
    box(img, 42, 92, 33, 15, "GEN 1")
    box(img, 115, 92, 33, 15, "GEN 2")
    d.line([(58, 37), (58, 51)], fill=GREEN)
    d.line([(131, 37), (131, 54)], fill=GREEN)
    d.line([(49, 62), (79, 62)], fill=GREEN)
    d.line([(112, 62), (144, 62)], fill=GREEN)
    d.line([(58, 73), (58, 92)], fill=GREEN)
    d.line([(131, 69), (131, 92)], fill=GREEN)
    return img


@bitmap(9072)
def hyd_page(row):
    img = page("HYD")
    d = draw(img)
    # x is the reservoir slider's column (8 and 90); the slider rests at y 90 when empty and rises
    # 0.45 px per percent, so the reservoir spans 44..93 under the pressure readout (y 47..58).
    for x, lc, name, colour in ((8, 20, "BLUE", BLUE), (90, 101, "GREEN", GREEN), (166, 177, "YELLOW", YELLOW)):
        tiny(img, lc, 38, name, colour, centre=True)
        d.rectangle([x - 1, 59, x + 10, 93], outline=GREY)
        d.line([(x + 11, 80), (x + 14, 80)], fill=AMBER)
        d.line([(x + 5, 94), (x + 5, 130)], fill=colour)
    tiny(img, 177, 52, "3000", GREEN, centre=True)
    tiny(img, 6, 6, "PSI", CYAN)
    return img


@bitmap(8880)
def fuel_page(row):
    img = page("FUEL")
    d = draw(img)
    d.polygon([(8, 58), (190, 58), (180, 80), (18, 80)], outline=GREY)
    # Tank walls just right of each tank's readout (23, 54, 85, 116 and 147, 28 wide, at y 61..73).
    for x in (52, 83, 114, 145):
        d.line([(x, 58), (x, 80)], fill=GREY)
    tiny(img, 66, 9, "FOB", WHITE)
    tiny(img, 118, 20, "KG", CYAN)
    d.line([(43, 21), (43, 58)], fill=GREEN)
    d.line([(158, 21), (158, 58)], fill=GREEN)
    d.line([(89, 48), (89, 58)], fill=GREEN)
    d.line([(112, 48), (112, 58)], fill=GREEN)
    d.line([(43, 38), (94, 38)], fill=GREEN)
    d.line([(106, 38), (158, 38)], fill=GREEN)
    tiny(img, 30, 84, "L", WHITE)
    tiny(img, 95, 84, "CTR", WHITE)
    tiny(img, 168, 84, "R", WHITE)
    return img


@bitmap(8896)
def door_page(row):
    img = page("DOOR")
    d = draw(img)
    # The fuselage walls run through the cabin door icons (43,24 and 116,24, 12 wide); the cargo
    # door icon (94,117) lies on the lower fuselage.
    d.rounded_rectangle([49, 6, 122, 140], radius=28, outline=WHITE)
    d.line([(49, 62), (12, 82), (49, 86)], fill=WHITE)
    d.line([(122, 62), (159, 82), (122, 86)], fill=WHITE)
    tiny(img, 22, 30, "CABIN", WHITE, centre=True)
    tiny(img, 149, 30, "CABIN", WHITE, centre=True)
    tiny(img, 75, 125, "CARGO", WHITE, centre=True)
    return img


@bitmap(9024)
def wheel_page(row):
    img = page("WHEEL")
    d = draw(img)
    tiny(img, 140, 5, "GS", WHITE)
    tiny(img, 184, 5, "KT", CYAN)
    # Each box holds two temperature readouts (19,88 and 50,88 / 130,88 and 159,88, 21 wide).
    for x in (16, 127):
        d.rectangle([x, 84, x + 56, 112], outline=GREY)
        tiny(img, x + 28, 118, "C", CYAN, centre=True)
    tiny(img, 84, 92, "BRAKES", WHITE)
    tiny(img, 86, 2, "NOSE", WHITE)
    return img


@bitmap(8736)
def fctl_page(row):
    img = page("F/CTL")
    d = draw(img)
    # Neutral marks level with the centre of the 7 px surface marks at rest (y 52 and 102 + 3).
    for x in (37, 152):
        d.line([(x + 3, 30), (x + 3, 80)], fill=WHITE)
        d.line([(x + 1, 55), (x + 6, 55)], fill=WHITE)
    for x in (47, 142):
        d.line([(x + 3, 86), (x + 3, 130)], fill=WHITE)
        d.line([(x + 1, 105), (x + 6, 105)], fill=WHITE)
    # Beside the aileron scales: the spoiler images (33,7, 20 rows) take the band above them; each
    # spoiler's retracted mark stays on the page at the band's bottom row and its arrow rises from it.
    for x in SPOILER_XS[0] + SPOILER_XS[1]:
        d.line([(33 + x - 4, 26), (33 + x + 4, 26)], fill=GREEN)
    tiny(img, 6, 44, "L AIL", WHITE)
    tiny(img, 164, 44, "R AIL", WHITE)
    tiny(img, 40, 134, "L ELEV", WHITE)
    tiny(img, 130, 134, "R ELEV", WHITE)
    tiny(img, 78, 33, "PITCH TRIM", WHITE)
    dial(img, 99, 56, [(-52, 86, 68), (0, 98, 72), (52, 110, 68)], (-52, -26, 0, 26, 52), r_tick=(10, 16),
         r_arc=16, long_ticks=(-52, 0, 52))
    tiny(img, 90, 78, "RUD", WHITE)
    return img


@bitmap(8752)
def surface_mark(row):
    img = new(7, 7)
    draw(img).polygon([(0, 0), (6, 3), (0, 6)], fill=GREEN)
    return img


# Five spoilers a wing, the right ones the mirror of the left.
SPOILER_XS = (tuple(range(6, 60, 11)), tuple(131 - x for x in range(6, 60, 11)))


def spoilers(side):
    img = new(132, 40)
    d = draw(img)
    for x in SPOILER_XS[side]:
        d.line([(x, 20), (x, 38)], fill=GREEN)
        d.polygon([(x, 20), (x - 3, 25), (x + 3, 25)], fill=GREEN)
        d.line([(x - 4, 39), (x + 4, 39)], fill=GREEN)
    return img


@bitmap(8784)
def spoilers_left(row):
    return spoilers(0)


@bitmap(8800)
def spoilers_right(row):
    return spoilers(1)


@bitmap(8816)
def elec_arrow(row):
    pics = []
    for colour in (AMBER, GREEN):
        img = new(20, 10)
        d = draw(img)
        d.line([(2, 5), (14, 5)], fill=colour)
        d.polygon([(18, 5), (13, 1), (13, 9)], fill=colour)
        pics.append(img)
    return pics


def door(colour, open_):
    img = new(12, 16)
    d = draw(img)
    if open_:
        d.rectangle([0, 0, 11, 15], fill=colour)
    else:
        d.rectangle([0, 0, 11, 15], outline=colour)
    return img


@bitmap(8912, 9104, 9120)
def door_icon(row):
    return [door(GREEN, False), door(AMBER, True)]


@bitmap(8928)
def feed_icon(row):
    off = new(12, 10)
    d = draw(off)
    d.rectangle([0, 0, 11, 9], outline=AMBER)
    d.line([(2, 5), (9, 5)], fill=AMBER)
    on = new(12, 10)
    d = draw(on)
    d.rectangle([0, 0, 11, 9], outline=GREEN)
    d.line([(6, 1), (6, 8)], fill=GREEN)
    return [off, on]


@bitmap(8944)
def crossfeed_icon(row):
    pics = []
    for open_ in (False, True):
        img = new(12, 12)
        d = draw(img)
        colour = GREEN if open_ else WHITE
        d.ellipse([0, 0, 11, 11], outline=colour)
        if open_:
            d.line([(1, 6), (10, 6)], fill=colour)
        else:
            d.line([(6, 1), (6, 10)], fill=colour)
        pics.append(img)
    return pics


@bitmap(8960)
def gear_triangle(row):
    pics = [new(33, 16, DARK)]
    for colour in (RED, GREEN):
        img = new(33, 16, DARK)
        d = draw(img)
        d.polygon([(6, 2), (27, 2), (16, 13)], outline=colour)
        pics.append(img)
    return pics


@bitmap(8976, 8992, 9008)
def gear_doors(row):
    pics = []
    for k in range(3):
        img = new(39, 10)
        d = draw(img)
        colour = GREEN if k == 0 else AMBER
        if k == 0:
            d.line([(2, 5), (36, 5)], fill=colour)
        elif k == 1:
            d.line([(2, 5), (17, 3)], fill=colour)
            d.line([(21, 3), (36, 5)], fill=colour)
        else:
            d.line([(2, 5), (2, 9)], fill=colour)
            d.line([(36, 5), (36, 9)], fill=colour)
        pics.append(img)
    return pics


@bitmap(9040)
def brake_icon(row):
    off = new(10, 10)
    on = new(10, 10)
    arc(draw(on), 5, 5, 4, -90, 90, GREEN)
    return [off, on]


@bitmap(9088)
def reservoir_mark(row):
    img = new(10, 3)
    draw(img).rectangle([0, 0, 9, 2], fill=GREEN)
    return img


@bitmap(9328)
def sd_bottom(row):
    img = new(198, 30, DARK)
    d = draw(img)
    d.line([(0, 0), (197, 0)], fill=WHITE)
    d.line([(62, 2), (62, 28)], fill=WHITE)
    d.line([(136, 2), (136, 28)], fill=WHITE)
    tiny(img, 4, 6, "TAT", WHITE)
    tiny(img, 4, 19, "SAT", WHITE)
    tiny(img, 51, 6, "C", CYAN)
    tiny(img, 51, 19, "C", CYAN)
    tiny(img, 97, 14, "H", CYAN)
    # ZFW reads out on the upper row (156,4), GW on the lower (156,17).
    tiny(img, 140, 6, "ZFW", WHITE)
    tiny(img, 140, 19, "GW", WHITE)
    return img


# ---- ECAM control panel and master lights ---------------------------------------------------
PAGE_KEYS = {8512: "ENG", 8608: "PRESS", 8528: "ELEC", 8560: "HYD", 8544: "FUEL", 8576: "DOOR", 8592: "WHEEL",
             8496: "F/CTL"}
PAGE_KEY_AT = {8512: (56, 32), 8608: (110, 32), 8528: (137, 32), 8560: (164, 32), 8544: (191, 32),
               8576: (110, 52), 8592: (137, 52), 8496: (164, 52)}


def key_light(w, h, label, lit, colour=WHITE):
    img = new(w, h, base.KEY)
    base.bevel_box(img, [0, 0, w - 1, h - 1])
    fits = base.tiny_width(label) <= w - 2
    if fits:
        tiny(img, w / 2, 5, label, LEGEND, centre=True)
    else:
        base.fit_text(img, (1, 1, w - 1, 9), label, LEGEND, "condbold", 8)
    d = draw(img)
    d.rectangle([4, h - 5, w - 5, h - 3], fill=colour if lit else base.UNLIT)
    return img


@bitmap(*PAGE_KEYS)
def page_key(row):
    return [key_light(26, 16, PAGE_KEYS[row.id], lit) for lit in (False, True)]


@bitmap(8464)
def integ_lt(row):
    pics = []
    for on in (False, True):
        img = new(14, 17, base.PANEL)
        d = draw(img)
        d.ellipse([3, 5, 10, 12], fill=(170, 170, 170), outline=base.PANEL_EDGE)
        if on:
            d.rectangle([5, 0, 8, 8], fill=(220, 220, 220))
        else:
            d.rectangle([5, 8, 8, 16], fill=(220, 220, 220))
        pics.append(img)
    return pics


@bitmap(8448)
def page_keys_panel(row):
    img = base.panel(222, 102)
    # Keys without a light: legend on two lines where one does not fit.
    keys = [(83, 12, ("T.O", "CONFIG")), (164, 12, ("EMER", "CANC")), (56, 72, ("CLR",)), (191, 52, ("ALL",)),
            (20, 52, ("BLEED",)), (56, 52, ("APU",)), (191, 72, ("COND",))]
    for x, y, lines in keys:
        base.bevel_box(img, [x, y, x + 25, y + 15])
        for i, line in enumerate(lines):
            tiny(img, x + 13, y + 8 + (i - (len(lines) - 1) / 2) * 7, line, LEGEND, centre=True)
    for key, (x, y) in PAGE_KEY_AT.items():
        img.paste(key_light(26, 16, PAGE_KEYS[key], False), (x, y))
    tiny(img, 18, 19, "INTEG LT", LEGEND)
    tiny(img, 44, 27, "ON", LEGEND)
    tiny(img, 44, 39, "OFF", LEGEND)
    tiny(img, 90, 92, "ECAM CONTROL", LEGEND)
    return img


@bitmap(7920)
def warnings_frame(row):
    img = base.panel(31, 65, screws=False)
    return img


def master_light(w, h, top, bottom, colour, lit):
    img = new(w, h, (30, 30, 30))
    d = draw(img)
    d.rectangle([0, 0, w - 1, h - 1], outline=base.KEY_EDGE)
    c = colour if lit else (70, 60, 56)
    base.fit_text(img, (2, 3, w - 2, h // 2), top, c, "condbold", 9)
    base.fit_text(img, (2, h // 2, w - 2, h - 3), bottom, c, "condbold", 9)
    return img


@bitmap(7936)
def master_warning(row):
    return [master_light(31, 30, "MASTER", "WARN", RED, lit) for lit in (False, True)]


@bitmap(7952)
def master_caution(row):
    return [master_light(31, 29, "MASTER", "CAUT", AMBER, lit) for lit in (False, True)]
