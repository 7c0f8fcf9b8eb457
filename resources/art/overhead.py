"""Overhead panels: anti-ice, electrical, fuel and hydraulic, fire, ADIRS, engine start."""
from . import base
from .base import (AMBER, GREEN, LEGEND, LIGHT_BLUE, WHITE, bitmap, draw, new, polar, text, tiny)


def pushbutton(lights):
    """16x16 pushbutton; `lights` lists (text, colour, upper) shown lit."""
    img = new(16, 16, (36, 38, 40))
    d = draw(img)
    d.rectangle([0, 0, 15, 15], outline=base.KEY_EDGE)
    d.line([(1, 7), (14, 7)], fill=(24, 24, 24))
    for s, colour, upper in lights:
        tiny(img, 8, 4 if upper else 11, s, colour, centre=True)
    return img


@bitmap(7824)
def on_button(row):
    return [pushbutton([]), pushbutton([("ON", LIGHT_BLUE, False)])]


@bitmap(7840)
def off_lo_button(row):
    return [pushbutton([]), pushbutton([("OFF", WHITE, False)]), pushbutton([("LO", AMBER, True)]),
            pushbutton([("LO", AMBER, True), ("OFF", WHITE, False)])]


@bitmap(7856)
def open_button(row):
    return [pushbutton([]), pushbutton([("OPEN", GREEN, False)])]


def buttons(img, spots):
    """Recess and legend above each pushbutton."""
    d = draw(img)
    for x, y, label in spots:
        d.rectangle([x - 2, y - 2, x + 17, y + 17], fill=base.PANEL_EDGE)
        img.paste(pushbutton([]), (x, y))
        if label:
            tiny(img, x + 8, y - 6, label, LEGEND, centre=True)


@bitmap(7760)
def heat_panel(row):
    img = base.panel(365, 45)
    buttons(img, [(11, 24, "WING"), (69, 24, "ENG 1"), (98, 24, "ENG 2"), (134, 24, "PROBE"),
                  (184, 24, "MAN V/S"), (235, 24, "MODE SEL"), (332, 24, "DITCHING")])
    tiny(img, 60, 4, "ANTI ICE", LEGEND)
    tiny(img, 240, 4, "CABIN PRESS", LEGEND)
    draw(img).line([(165, 4), (165, 41)], fill=base.PANEL_EDGE)
    return img


@bitmap(7776)
def ac_elec_panel(row):
    img = base.panel(409, 234)
    d = draw(img)
    buttons(img, [(203, 25, "BAT 1"), (250, 25, "BAT 2"), (110, 93, "GEN 1"), (352, 93, "GEN 2")])
    base.window(img, [161, 26, 188, 38])
    base.window(img, [280, 26, 307, 38])
    tiny(img, 190, 4, "ELEC", LEGEND)
    tiny(img, 150, 66, "AC ESS FEED", LEGEND)
    buttons(img, [(160, 93, "BUS TIE"), (210, 93, "APU GEN"), (262, 93, "EXT PWR")])
    d.line([(10, 126), (398, 126)], fill=base.PANEL_EDGE)
    tiny(img, 180, 132, "AIR COND", LEGEND)
    buttons(img, [(60, 170, "PACK 1"), (150, 170, "HOT AIR"), (240, 170, "X BLEED"), (330, 170, "PACK 2")])
    for cx, label in ((100, "CKPT"), (200, "FWD CABIN"), (300, "AFT CABIN")):
        base.knob(img, cx, 214, 9, angle=0)
        tiny(img, cx, 199, label, LEGEND, centre=True)
    return img


@bitmap(7792)
def fuel_hyd_panel(row):
    img = base.panel(443, 175)
    d = draw(img)
    tiny(img, 200, 4, "HYD", LEGEND)
    buttons(img, [(80, 40, "ENG 1 PUMP"), (200, 40, "ELEC PUMP"), (320, 40, "ENG 2 PUMP"), (140, 80, "PTU"),
                  (260, 80, "RAT")])
    d.line([(10, 104), (432, 104)], fill=base.PANEL_EDGE)
    tiny(img, 210, 108, "FUEL", LEGEND)
    buttons(img, [(74, 158, "L TK 1"), (104, 158, "2"), (369, 158, "R TK 1"), (399, 158, "2"),
                  (215, 158, "CTR 1"), (285, 158, "CTR 2"), (250, 123, "X FEED")])
    return img


@bitmap(7808)
def fire_panel(row):
    img = base.panel(516, 107)
    d = draw(img)
    # Fire pushbuttons dark: their red light comes on only with a fire, which the E/WD warns of.
    for cx, label in ((90, "ENG 1"), (258, "APU"), (426, "ENG 2")):
        d.rectangle([cx - 40, 14, cx + 40, 50], fill=(52, 22, 22), outline=(90, 30, 30))
        text(img, (cx, 25), label, 10, (200, 70, 70), "bold")
        tiny(img, cx, 41, "FIRE PUSH", (170, 60, 60), centre=True)
        for k, s in enumerate(("AGENT 1", "AGENT 2")):
            x = cx - 34 + k * 44
            d.rectangle([x, 66, x + 24, 84], fill=(36, 38, 40), outline=base.KEY_EDGE)
            tiny(img, x + 12, 62, s, LEGEND, centre=True)
            tiny(img, x + 12, 71, "SQUIB", WHITE, centre=True)
            tiny(img, x + 12, 79, "DISCH", (90, 60, 40), centre=True)
        base.bevel_box(img, [cx - 8, 90, cx + 8, 102])
        tiny(img, cx + 12, 94, "TEST", LEGEND)
    tiny(img, 245, 3, "FIRE", LEGEND)
    return img


@bitmap(7872)
def adirs_panel(row):
    img = base.panel(264, 299)
    d = draw(img)
    d.rectangle([24, 8, 206, 34], fill=(30, 32, 34))
    base.window(img, [31, 14, 100, 26])
    base.window(img, [129, 14, 198, 26])
    tiny(img, 60, 29, "LAT", LEGEND)
    tiny(img, 158, 29, "LONG", LEGEND)
    base.knob(img, 40, 60, 12, angle=-30)
    tiny(img, 40, 44, "DATA", LEGEND, centre=True)
    for i, s in enumerate("123456789C0E"):
        x = 120 + (i % 3) * 24
        y = 46 + (i // 3) * 20
        base.bevel_box(img, [x, y, x + 17, y + 14])
        tiny(img, x + 9, y + 7, s, LEGEND, centre=True)
    for k, cx in enumerate((50, 132, 214)):
        base.knob(img, cx, 170, 13, angle=0)
        tiny(img, cx, 138, f"IR {k + 1}", LEGEND, centre=True)
        for a, s in ((-50, "OFF"), (0, "NAV"), (50, "ATT")):
            x, y = polar(cx, 170, 20, a)
            tiny(img, x, y, s, LEGEND, centre=True)
        buttons(img, [(cx - 8, 206, "ADR")])
    d.line([(10, 244), (254, 244)], fill=base.PANEL_EDGE)
    tiny(img, 120, 250, "FLT CTL", LEGEND)
    buttons(img, [(134, 282, "ELAC 1"), (180, 282, "SEC 1"), (88, 282, "FAC 1")])
    return img


@bitmap(8144)
def engine_start_panel(row):
    img = base.panel(158, 46, screws=False)
    tiny(img, 47, 22, "CRANK", LEGEND)
    tiny(img, 79, 12, "NORM", LEGEND, centre=True)
    tiny(img, 93, 18, "IGN", LEGEND)
    tiny(img, 93, 25, "START", LEGEND)
    tiny(img, 79, 4, "MODE", LEGEND, centre=True)
    tiny(img, 44, 40, "MASTER", LEGEND)
    tiny(img, 90, 40, "MASTER", LEGEND)
    return img


@bitmap(8160, 8176)
def master_switch(row):
    pics = []
    for on in (False, True):
        img = new(32, 46, base.PANEL)
        d = draw(img)
        tiny(img, 16, 4, "ON", LEGEND, centre=True)
        tiny(img, 2, 20, "1" if row.id == 8160 else "2", LEGEND)
        tiny(img, 16, 41, "OFF", LEGEND, centre=True)
        d.rectangle([12, 9, 20, 36], fill=(24, 26, 28))
        y = 10 if on else 24
        d.rounded_rectangle([8, y, 24, y + 12], radius=3, fill=(210, 210, 210), outline=(60, 60, 60))
        pics.append(img)
    return pics
