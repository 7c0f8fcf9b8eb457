#!/usr/bin/python3
"""Compares a picture of the native run with the same picture of the wine run where the module
painted drawing surfaces: there the texts come from wine's fonts, so pixels may differ only inside
the boxes of the module's DrawText calls (NATIVE.boxes, written by orva-host run --text-boxes,
grown by one pixel for the scaling of window pictures). Every other pixel must be the same.
usage: painted_pictures.py NATIVE.png WINDOWS.png NATIVE.png.boxes"""
import sys

from PIL import Image, ImageChops, ImageDraw


def main(native_path, windows_path, boxes_path):
    native = Image.open(native_path).convert("RGB")
    windows = Image.open(windows_path).convert("RGB")
    if native.size != windows.size:
        print(f"{native_path}: {native.size} natively, {windows.size} under wine")
        return 1
    with open(boxes_path) as f:
        lines = f.read().split("\n")
    boxes = [tuple(int(v) for v in line.split()) for line in lines[1:] if line.strip()]
    differ = ImageChops.difference(native, windows).convert("L").point(lambda p: 255 if p else 0)
    texts = Image.new("L", native.size, 0)
    draw = ImageDraw.Draw(texts)
    for left, top, right, bottom in boxes:
        if right > left and bottom > top:
            draw.rectangle([left - 1, top - 1, right, bottom], fill=255)
    outside = ImageChops.subtract(differ, texts)
    counted = differ.histogram()[255]
    if outside.getbbox() is not None:
        print(f"{native_path}: {outside.histogram()[255]} pixels differ outside the module's texts, "
              f"within {outside.getbbox()}")
        return 1
    print(f"{native_path}: the same but for {counted} pixels inside the module's {len(boxes)} text boxes")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
