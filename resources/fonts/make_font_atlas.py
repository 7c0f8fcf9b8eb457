#!/usr/bin/python3
"""Pre-rasterises the glyphs of the four free stand-in faces into one binary atlas.

The gauges ask for "Quartz", "Glass Gauge", "Lucida Console" and "Tahoma" by name. The posix
drawing port and the host renderer draw text from this atlas, so both the Linux and the Windows
builds produce the same pixels without a font engine at run time.

Layout (little-endian):
  header   "ORVF", u32 version (1), u32 font count, u32 glyphs per font
  fonts    per font 16 bytes: u8 face, u8 bold, u16 cell height, u16 ascent, u16 reserved,
           u32 offset of its glyph table, u32 reserved
  glyphs   per glyph 12 bytes: i8 x offset, i8 y offset (from the cell top), u8 width, u8 height,
           u8 advance, u8 present, u16 reserved, u32 offset of its coverage
  coverage 4 bits per pixel, two pixels per byte (high nibble first), rows padded to a byte
Glyph slots: characters 32..126, then 176 (degree), 177 (plus-minus), 183 (middle dot).

Usage: make_font_atlas.py OUTPUT.bin
"""
import struct
import sys

from PIL import ImageFont

FACES = [  # order = face number used by the C++ side
    ("Quartz", "/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf",
     "/usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf"),
    ("Glass Gauge", "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf",
     "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf"),
    ("Lucida Console", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
     "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"),
    ("Tahoma", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
]
HEIGHTS = range(6, 41)
CODES = list(range(32, 127)) + [176, 177, 183]


def em_size_for_cell(path, cell):
    """Largest em size whose ascent + descent fits the cell height (a positive GDI height)."""
    size = 1
    while True:
        a, d = ImageFont.truetype(path, size + 1).getmetrics()
        if a + d > cell:
            return size
        size += 1


def glyph_mask(font, ch):
    mask, offset = font.getmask2(ch, mode="L")
    w, h = mask.size
    pixels = bytes(mask.getpixel((x, y)) for y in range(h) for x in range(w)) if w and h else b""
    return w, h, offset, pixels


def seven_segment_point(cell):
    """The decimal point of the seven-segment windows: a full square as thick as a segment on the
    digits' bottom line, with a gap on each side. The face's own point has no advance and sits on
    the previous digit's corner, where it vanishes at the windows' small cells ("25.5" reads 255).
    """
    side = max(2, round(cell * 0.15))
    return side, side, (1, cell - side), bytes([255]) * (side * side), side + 2


def main():
    out_path = sys.argv[1]
    fonts = []
    for face_no, (_, regular, bold) in enumerate(FACES):
        for is_bold, path in ((0, regular), (1, bold)):
            for cell in HEIGHTS:
                fonts.append((face_no, is_bold, cell, path))

    header_size = 16
    font_table_size = 16 * len(fonts)
    glyph_table_size = 12 * len(CODES)
    coverage = bytearray()
    coverage_base = header_size + font_table_size + glyph_table_size * len(fonts)
    font_records = bytearray()
    glyph_records = bytearray()
    for i, (face_no, is_bold, cell, path) in enumerate(fonts):
        font = ImageFont.truetype(path, em_size_for_cell(path, cell))
        ascent, _ = font.getmetrics()
        table_offset = header_size + font_table_size + glyph_table_size * i
        font_records += struct.pack("<BBHHHII", face_no, is_bold, cell, ascent, 0, table_offset, 0)
        notdef = glyph_mask(font, "\uffff")
        for code in CODES:
            ch = bytes([code]).decode("cp1252")
            w, h, (ox, oy), pixels = glyph_mask(font, ch)
            present = 1 if code == 32 or (w, h, pixels) != (notdef[0], notdef[1], notdef[3]) else 0
            advance = int(round(font.getlength(ch))) if present else 0
            if face_no == 0 and ch == ".":
                w, h, (ox, oy), pixels, advance = seven_segment_point(cell)
            if not present:
                w = h = 0
                pixels = b""
            w = min(w, 255)
            h = min(h, 255)
            ox = max(-128, min(127, ox))
            oy = max(-128, min(127, oy))
            data_offset = coverage_base + len(coverage)
            row_bytes = (w + 1) // 2
            for y in range(h):
                row = bytearray(row_bytes)
                for x in range(w):
                    nib = (pixels[y * w + x] * 15 + 127) // 255
                    if x % 2 == 0:
                        row[x // 2] |= nib << 4
                    else:
                        row[x // 2] |= nib
                coverage += row
            glyph_records += struct.pack("<bbBBBBHI", ox, oy, w, h, min(advance, 255), present, 0, data_offset)

    with open(out_path, "wb") as f:
        f.write(b"ORVF" + struct.pack("<III", 1, len(fonts), len(CODES)))
        f.write(font_records)
        f.write(glyph_records)
        f.write(coverage)


if __name__ == "__main__":
    main()
