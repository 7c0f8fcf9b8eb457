#!/usr/bin/python3
"""Draws every bitmap of the manifest and writes what the builds embed:

  bmp/<id>.bmp            one BMP file per resource number (8-bit when the picture has at most 256
                          colours, else 24-bit)
  bitmaps.rc              RT_BITMAP resources by number, for the Windows resource compiler
  bitmap_data.cpp         the same packed DIBs for the POSIX module (.incbin) and its directory
  manifest_table.h        the manifest as a C++ table, for the tests
  contact/<gauge>.png     one contact sheet per gauge, every bitmap labelled by number
"""
import argparse
import hashlib
import importlib
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from art import base  # noqa: E402

FAMILIES = ["art.pfd", "art.nd", "art.ecam", "art.standby", "art.glareshield", "art.overhead", "art.pedestal"]


class Row:
    def __init__(self, fields):
        (self.id, self.kind, self.width, self.height, self.pictures, self.geometry, self.gauges,
         self.element, self.role) = fields
        self.id = int(self.id)
        self.width = int(self.width)
        self.height = int(self.height)
        self.pictures = int(self.pictures)
        self.gauge_list = [g.strip() for g in self.gauges.split(",")]
        self.geo = {}
        for part in filter(None, self.geometry.split(";")):
            k, _, v = part.partition("=")
            self.geo[k] = v


def read_manifest(path):
    rows = []
    header = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if header is None:
                header = fields
                continue
            if len(fields) != len(header):
                raise SystemExit(f"{path}: bad row: {line}")
            rows.append(Row(fields))
    return rows


def fallback(row):
    """A plain labelled picture for a number no family draws yet."""
    pics = []
    for k in range(row.pictures):
        img = base.new(row.width, row.height, base.DARK if row.kind != "mask" else base.WHITE)
        d = base.draw(img)
        d.rectangle([0, 0, row.width - 1, row.height - 1], outline=base.GREY)
        base.tiny(img, 1, 1, str(row.id + k), base.AMBER)
        pics.append(img)
    return pics


def dib(img):
    """Packed DIB: BITMAPINFOHEADER, palette, bottom-up rows padded to 4 bytes."""
    img = img.convert("RGB")
    w, h = img.size
    colours = img.getcolors(256)
    if colours is not None:
        palette = sorted(c for _, c in colours)
        index = {c: i for i, c in enumerate(palette)}
        stride = (w + 3) & ~3
        data = img.getdata()
        rows = []
        for y in range(h - 1, -1, -1):
            line = bytes(index[data[y * w + x]] for x in range(w))
            rows.append(line + b"\0" * (stride - w))
        # A full 256-entry palette: what every 8-bit bitmap reader expects.
        pal = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette) + b"\0\0\0\0" * (256 - len(palette))
        palette = palette + [(0, 0, 0)] * (256 - len(palette))
        bits = 8
        pixels = b"".join(rows)
    else:
        palette = []
        stride = (w * 3 + 3) & ~3
        raw = img.tobytes("raw", "BGR")
        rows = [raw[y * w * 3:(y + 1) * w * 3] + b"\0" * (stride - w * 3) for y in range(h - 1, -1, -1)]
        pal = b""
        bits = 24
        pixels = b"".join(rows)
    head = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, len(pixels), 2835, 2835, len(palette), 0)
    return head + pal + pixels


def bmp_file(packed):
    header_size = 40
    palette_size = struct.unpack_from("<I", packed, 32)[0] * 4
    return struct.pack("<2sIHHI", b"BM", 14 + len(packed), 0, 0, 14 + header_size + palette_size) + packed


def write_if_changed(path, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    if os.path.exists(path):
        with open(path, "rb" if mode == "wb" else "r") as f:
            if f.read() == data:
                return
    with open(path, mode) as f:
        f.write(data)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest", default=os.path.join(HERE, "manifest.tsv"))
    ap.add_argument("--out", required=True)
    ap.add_argument("--no-contact", action="store_true")
    args = ap.parse_args()

    for fam in FAMILIES:
        try:
            importlib.import_module(fam)
        except ModuleNotFoundError as e:
            if e.name != fam:
                raise
    rows = read_manifest(args.manifest)
    os.makedirs(os.path.join(args.out, "bmp"), exist_ok=True)

    pictures = {}  # id -> image
    missing = []
    for row in rows:
        fn = base.DRAWERS.get(row.id)
        if fn is None and row.kind == "mask":
            fn = base.white_mask
        if fn is None:
            missing.append(row.id)
            fn = fallback
        out = fn(row)
        pics = out if isinstance(out, list) else [out]
        if len(pics) != row.pictures:
            raise SystemExit(f"bitmap {row.id}: {len(pics)} pictures drawn, manifest says {row.pictures}")
        for k, img in enumerate(pics):
            if img.size != (row.width, row.height):
                raise SystemExit(f"bitmap {row.id + k}: drawn {img.size}, manifest says {row.width}x{row.height}")
            if row.id + k in pictures:
                raise SystemExit(f"bitmap {row.id + k} twice in the manifest")
            pictures[row.id + k] = img

    sizes = {}
    digest = hashlib.sha256()
    for i, img in sorted(pictures.items()):
        packed = dib(img)
        sizes[i] = len(packed)
        digest.update(packed)
        write_if_changed(os.path.join(args.out, "bmp", f"{i}.bmp"), bmp_file(packed))

    bmpdir = os.path.join(os.path.abspath(args.out), "bmp")
    rc = ["// Generated from resources/manifest.tsv: every bitmap by resource number.\n"]
    rc += [f'{i} BITMAP "{bmpdir}/{i}.bmp"\n' for i in sorted(pictures)]
    write_if_changed(os.path.join(args.out, "bitmaps.rc"), "".join(rc))

    # The digest changes with any picture, so that the compiler pulls the new bytes in.
    cpp = ["// Generated from resources/manifest.tsv: the packed DIBs of every bitmap and their directory.\n",
           f"// Pictures: {digest.hexdigest()}\n",
           "#include \"module/bitmap_resources.h\"\n\n"]
    for i in sorted(pictures):
        cpp.append(f'asm(".section .rodata\\n.balign 4\\n.globl orva_bmp_{i}\\n.hidden orva_bmp_{i}\\n'
                   f'orva_bmp_{i}:\\n.incbin \\"{bmpdir}/{i}.bmp\\", 14\\n.previous\\n");\n')
    cpp.append("\nextern \"C\" {\n")
    for i in sorted(pictures):
        cpp.append(f"extern const uint8_t orva_bmp_{i}[];\n")
    cpp.append("}\n\nnamespace {\nconstexpr orva::BitmapResource kEntries[] = {\n")
    for i in sorted(pictures):
        cpp.append(f"    {{{i}, {sizes[i]}u, orva_bmp_{i}}},\n")
    cpp.append("};\n}  // namespace\n\n")
    cpp.append("extern \"C\" __attribute__((visibility(\"default\"))) const orva::BitmapDirectory BitmapResources = {\n"
               "    sizeof kEntries / sizeof kEntries[0], kEntries};\n")
    write_if_changed(os.path.join(args.out, "bitmap_data.cpp"), "".join(cpp))

    h = ["// Generated from resources/manifest.tsv.\n#pragma once\n#include <cstdint>\n\n",
         "struct ManifestRow {\n    int32_t id;\n    const char* kind;\n    int32_t width;\n    int32_t height;\n"
         "    int32_t pictures;\n    const char* geometry;\n    const char* gauges;\n    const char* element;\n};\n\n",
         "inline constexpr ManifestRow kManifest[] = {\n"]
    for r in rows:
        def q(s):
            return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'
        h.append(f"    {{{r.id}, {q(r.kind)}, {r.width}, {r.height}, {r.pictures}, {q(r.geometry)}, "
                 f"{q(r.gauges)}, {q(r.element)}}},\n")
    h.append("};\n")
    write_if_changed(os.path.join(args.out, "manifest_table.h"), "".join(h))

    if not args.no_contact:
        import contact
        contact.write_sheets(rows, pictures, os.path.join(args.out, "contact"))

    if missing:
        print(f"generate.py: {len(missing)} bitmaps drawn as plain placeholders: "
              + " ".join(map(str, missing)), file=sys.stderr)
    open(os.path.join(args.out, "stamp"), "w").write(f"{len(pictures)} bitmaps\n{len(missing)} placeholders\n")


if __name__ == "__main__":
    main()
