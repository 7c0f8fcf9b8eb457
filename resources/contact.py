"""Contact sheets: one PNG per gauge with every bitmap it uses, labelled by number. Pure black
(the transparent colour) is shown as a dark checker so that it reads as 'see-through'."""
import os

from PIL import Image

from art import base

SHEET_W = 1200
BACKDROP = (60, 60, 64)


def checker(img):
    w, h = img.size
    out = img.copy()
    src = img.load()
    dst = out.load()
    for y in range(h):
        for x in range(w):
            if src[x, y] == (0, 0, 0):
                dst[x, y] = (26, 26, 30) if ((x // 4) + (y // 4)) % 2 else (40, 40, 46)
    return out


def tile(img):
    """Long tapes are cut into columns so that the sheet stays readable."""
    w, h = img.size
    limit = 460
    if h > limit and h > 4 * w:
        cols = (h + limit - 1) // limit
        out = Image.new("RGB", (cols * (w + 4), limit), BACKDROP)
        for c in range(cols):
            out.paste(img.crop((0, c * limit, w, min(h, (c + 1) * limit))), (c * (w + 4), 0))
        return out
    if w > SHEET_W - 20:
        cols = (w + SHEET_W - 41) // (SHEET_W - 40)
        seg = (w + cols - 1) // cols
        out = Image.new("RGB", (seg, cols * (h + 4)), BACKDROP)
        for c in range(cols):
            out.paste(img.crop((c * seg, 0, min(w, (c + 1) * seg), h)), (0, c * (h + 4)))
        return out
    scale = 3 if max(w, h) <= 60 else 2 if max(w, h) <= 300 else 1
    return img.resize((w * scale, h * scale), Image.NEAREST) if scale > 1 else img


def write_sheets(rows, pictures, outdir):
    os.makedirs(outdir, exist_ok=True)
    gauges = []
    for r in rows:
        for g in r.gauge_list:
            if g not in gauges:
                gauges.append(g)
    for g in gauges:
        cells = []
        for r in rows:
            if g not in r.gauge_list:
                continue
            # A row that is this gauge's root (the worker gauges' plain image) shows its first picture.
            shown = 1 if g in r.geo.get("root", "").split(",") else r.pictures
            for k in range(shown):
                label = f"{r.id + k} {r.kind}" + (f" {k}/{r.pictures}" if r.pictures > 1 else "")
                cells.append((label, r.element, tile(checker(pictures[r.id + k]))))
        x = y = 10
        row_h = 0
        placed = []
        composed = compose(g, rows, pictures)
        if composed is not None:
            scale = 2 if composed.width <= 560 else 1
            view = composed.resize((composed.width * scale, composed.height * scale), Image.NEAREST)
            placed.append((x, y, "composed: lit pictures at their positions", "", view))
            y += view.height + 22 + 12
        for label, element, img in cells:
            w, h = img.size
            cw = max(w, 8 + 6 * len(label))
            if x + cw > SHEET_W - 10 and x > 10:
                x = 10
                y += row_h + 12
                row_h = 0
            placed.append((x, y, label, element, img))
            x += cw + 14
            row_h = max(row_h, h + 22)
        height = y + row_h + 30
        sheet = Image.new("RGB", (SHEET_W, height), BACKDROP)
        base.text(sheet, (10, 4), f"{g}: {len(cells)} bitmaps", 12, base.WHITE, "bold", anchor="lt")
        for x, y, label, element, img in placed:
            yy = y + 16
            base.text(sheet, (x, yy - 1), label, 10, base.YELLOW, "cond", anchor="lb")
            sheet.paste(img, (x, yy))
        fname = g.replace("/", "").replace(" ", "_") + ".png"
        sheet.save(os.path.join(outdir, fname), optimize=False)


def positions(row, gauge):
    """Where the element text places the bitmap: top-left corners, or the pivot of a needle."""
    import re
    if "place" in row.geo:
        for entry in row.geo["place"].split("|"):
            name, _, spots = entry.partition("@")
            if name == gauge:
                return [tuple(int(v) for v in xy.split(",")) for xy in spots.split("/")]
        return []
    if row.kind == "needle":
        m = re.search(r"pivot (\d+),(\d+)", row.element)
        return [(int(m.group(1)), int(m.group(2)))] if m else []
    out = []
    for group in re.findall(r"at (\d+,\d+(?: / \d+,\d+)*)", row.element):
        for xy in group.split(" / "):
            x, y = xy.split(",")
            out.append((int(x), int(y)))
    return out


def see_through(img):
    return img.convert("L").point(lambda p: 255 if p else 0)


def compose(gauge, rows, pictures):
    """The gauge as its elements would stand: background, then every placed bitmap (lit pictures,
    tapes in the middle of their travel, needles at angle 0)."""
    root = next((r for r in rows if gauge in r.gauge_list and
                 (r.kind == "background" or gauge in r.geo.get("root", "").split(","))), None)
    if root is None:
        return None
    canvas = pictures[root.id].copy()
    for r in rows:
        if (gauge not in r.gauge_list or r is root or r.kind in ("background", "mask")
                or r.geo.get("preview") == "no"):
            continue
        spots = positions(r, gauge)
        choice = r.geo.get("preview")
        for n, (x, y) in enumerate(spots):
            if choice is not None:
                picks = choice.split(",")
                pic = int(picks[min(n, len(picks) - 1)])
            else:
                pic = min(1, r.pictures - 1)
            img = pictures[r.id + pic]
            if r.kind == "needle":
                px, py = (int(v) for v in r.geo.get("pivot", "0,0").split(","))
                canvas.paste(img, (x - px, y - py), see_through(img))
            elif r.kind in ("moving", "sprite"):
                mask = pictures.get(r.id + 1)
                if mask is None:
                    continue
                mw, mh = mask.size
                if r.kind == "sprite" and "centre" in r.geo:
                    cx, cy = (int(v) for v in r.geo["centre"].split(","))
                    ox, oy = cx - mw // 2, cy - mh // 2
                else:
                    ox, oy = (img.width - mw) // 2, (img.height - mh) // 2
                window = img.crop((ox, oy, ox + mw, oy + mh))
                shown = Image.composite(see_through(window), Image.new("L", (mw, mh), 0), mask.convert("L"))
                canvas.paste(window, (x, y), shown)
            else:
                canvas.paste(img, (x, y), see_through(img))
    return canvas
