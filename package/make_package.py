#!/usr/bin/env python3
"""Puts the install archive together in the simulator's folder layout:

    Gauges/ORVA.gau, Gauges/Talvin Gauge Config.cfg, Sound/*.wav, NavData/*.dat (when given, with
    the licence of its data),
    panel/panel.cfg, INSTALL.md

Text files get Windows line ends. The archive is reproducible: entries in a fixed order, one fixed
time stamp, fixed permissions, so the same inputs give the same bytes.
"""

import argparse
import os
import sys
import zipfile

# The module opens these five files; a database is shipped whole or not at all.
NAVDATA_FILES = ("idx.dat", "apt.dat", "vor.dat", "ndb.dat", "int.dat")
SETTINGS_FILE = "Gauges/Talvin Gauge Config.cfg"
STAMP = (2000, 1, 1, 0, 0, 0)


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def gauge_lines(panel_text):
    return [l for l in panel_text.splitlines() if l.strip().lower().startswith("gauge") and "=" in l]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--version", required=True)
    ap.add_argument("--gau", required=True, help="the built ORVA.gau")
    ap.add_argument("--sounds", required=True, help="folder of the built *.wav")
    ap.add_argument("--panel", required=True, help="the sample panel.cfg")
    ap.add_argument("--guide", required=True, help="INSTALL.md with @VERSION@ and @NAVDATA@ to fill in")
    ap.add_argument("--navdata", help="folder of a built database (the five .dat files)")
    ap.add_argument("--navdata-note", default="", help="text for @NAVDATA@ in the guide")
    ap.add_argument("--navdata-licence", help="the licence of the data the database is built from")
    ap.add_argument("--out", required=True, help="the .zip to write")
    args = ap.parse_args()

    entries = []  # (name in the archive, bytes)
    gau = read(args.gau)
    if gau[:2] != b"MZ":
        sys.exit(f"make_package: {args.gau} is not a Windows DLL")
    entries.append(("Gauges/ORVA.gau", gau))
    entries.append((SETTINGS_FILE, crlf("[ORVA]\n")))

    sounds = sorted(n for n in os.listdir(args.sounds) if n.lower().endswith(".wav"))
    if not sounds:
        sys.exit(f"make_package: no sounds in {args.sounds}")
    for name in sounds:
        entries.append(("Sound/" + name, read(os.path.join(args.sounds, name))))

    if args.navdata:
        missing = [n for n in NAVDATA_FILES if not os.path.isfile(os.path.join(args.navdata, n))]
        if missing:
            sys.exit(f"make_package: the database in {args.navdata} lacks {', '.join(missing)}")
        for name in NAVDATA_FILES:
            entries.append(("NavData/" + name, read(os.path.join(args.navdata, name))))
        if args.navdata_licence:
            entries.append(("NavData/COPYING.txt", crlf(read(args.navdata_licence).decode("utf-8"))))

    panel = read(args.panel).decode("utf-8")
    entries.append(("panel/panel.cfg", crlf(panel)))
    guide = read(args.guide).decode("utf-8")
    guide = guide.replace("@VERSION@", args.version).replace("@NAVDATA@", args.navdata_note.strip())
    entries.append(("INSTALL.md", crlf(guide)))

    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    tmp = args.out + ".part"
    folders = sorted({name.rsplit("/", 1)[0] + "/" for name, _ in entries if "/" in name})
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for folder in folders:
            info = zipfile.ZipInfo(folder, STAMP)
            info.external_attr = (0o40755 << 16) | 0x10
            info.create_system = 3
            z.writestr(info, b"")
        for name, data in sorted(entries):
            info = zipfile.ZipInfo(name, STAMP)
            info.external_attr = 0o100644 << 16
            info.create_system = 3
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data, compresslevel=9)
    os.replace(tmp, args.out)

    print(f"{args.out}: {os.path.getsize(args.out)} bytes")
    for name, data in sorted(entries):
        print(f"  {len(data):>10}  {name}")
    print(f"  panel/panel.cfg places {len(gauge_lines(panel))} gauges")
    return 0


if __name__ == "__main__":
    sys.exit(main())
