#!/usr/bin/env python3
"""The install archive as a user gets it: made by scripts/package from the built trees, unpacked
into an empty simulator folder and flown there by the Windows host under wine. The module, the
panel, the sounds, the settings file and the database all come from the unpacked folder; of the
build tree only the host and its stand-in libraries (the simulator's side) take part.

usage: install_check.py SOURCE_DIR WINDOWS_BUILD_DIR WORK_DIR [--nav F --fix F --apt F --navdata-tool T]
With the open data and the tool given, the archive must hold a database, and it must answer a
search around the flight's position, read by orva-navdata and by the installed module (the ND
shows what the NavData gauge found).
Exit status 77 (skipped) when the Windows build or wine is missing.
"""

import argparse
import glob
import json
import os
import shutil
import struct
import subprocess
import sys
import zipfile
import zlib

SKIP = 77
failures = []


def check(ok, what):
    print(("ok:   " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)
    return ok


def wine_env(windows_dir):
    env = dict(os.environ)
    env.setdefault("WINEPREFIX", os.path.join(os.path.dirname(os.path.abspath(windows_dir)), "wineprefix"))
    env["WINEDEBUG"] = "-all"
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml=;dinput8=n,b"  # the stand-in DirectInput beside the host
    # Nothing of a build tree may reach the module through the environment.
    for name in ("ORVA_SIM_FOLDER", "ORVA_SOUND_LOG", "ORVA_LIBRARY_DIR", "ORVA_REGISTRY_EXE_PATH"):
        env.pop(name, None)
    return env


def png_pixels(path):
    """The RGB bytes of an 8-bit RGB PNG, row after row, and its width."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 2), f"{path}: not 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    out = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        filter_type, row = line[0], bytearray(line[1:])
        for i in range(stride if filter_type else 0):
            left = row[i - 3] if i >= 3 else 0
            up = previous[i]
            corner = previous[i - 3] if i >= 3 else 0
            if filter_type == 1:
                row[i] = (row[i] + left) & 255
            elif filter_type == 2:
                row[i] = (row[i] + up) & 255
            elif filter_type == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif filter_type == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        out += row
        previous = row
    return bytes(out), width


def magenta_pixels(path):
    """Pixels of the ND's navaid colour: its symbols and their labels."""
    pixels, _ = png_pixels(path)
    return sum(1 for i in range(0, len(pixels), 3)
               if pixels[i] >= 200 and pixels[i + 1] <= 80 and pixels[i + 2] >= 200)


def listing(folder):
    out = {}
    for root, _, files in os.walk(folder):
        for f in files:
            p = os.path.join(root, f)
            out[os.path.relpath(p, folder).replace(os.sep, "/")] = os.path.getsize(p)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("source")
    ap.add_argument("windows_build")
    ap.add_argument("work")
    ap.add_argument("--nav")
    ap.add_argument("--fix")
    ap.add_argument("--apt")
    ap.add_argument("--navdata-tool")
    args = ap.parse_args()
    host = os.path.join(args.windows_build, "host", "orva-host.exe")
    player = os.path.join(args.windows_build, "host", "fssound_check.exe")
    if not all(os.path.isfile(p) for p in (host, player, os.path.join(args.windows_build, "ORVA.gau"))):
        print(f"SKIPPED: no Windows build at {args.windows_build} (build the windows preset first)")
        return SKIP
    if shutil.which("wine") is None:
        print("SKIPPED: wine is not installed")
        return SKIP
    env = wine_env(args.windows_build)

    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    # 1. The archive, by the packaging script itself.
    cmd = [os.path.join(args.source, "scripts", "package"), "--no-build", "--out", os.path.join(work, "out")]
    want_database = bool(args.nav and args.fix and args.apt and args.navdata_tool)
    if want_database:
        cmd += ["--nav", args.nav, "--fix", args.fix, "--apt", args.apt]
    made = subprocess.run(cmd, cwd=args.source, capture_output=True, text=True)
    print(made.stdout, end="")
    if not check(made.returncode == 0, "scripts/package makes the archive"):
        print(made.stderr)
        return 1
    zips = glob.glob(os.path.join(work, "out", "ORVA-*.zip"))
    if not check(len(zips) == 1, "one archive ORVA-<version>.zip"):
        return 1

    # 2. Unpacked into an empty simulator folder.
    sim = os.path.join(work, "sim")
    with zipfile.ZipFile(zips[0]) as z:
        check(z.testzip() is None, "every entry of the archive reads back")
        z.extractall(sim)
    files = listing(sim)
    sounds = sorted(n[len("Sound/"):] for n in files if n.startswith("Sound/"))
    for need in ("Gauges/ORVA.gau", "Gauges/Talvin Gauge Config.cfg", "panel/panel.cfg", "INSTALL.md"):
        check(need in files, f"the archive holds {need}")
    check(len(sounds) == 13, f"13 sounds in Sound/ ({len(sounds)})")
    navdata = sorted(n for n in files if n.startswith("NavData/") and n.endswith(".dat"))
    if want_database:
        check(len(navdata) == 5, f"NavData/ holds the five database files ({len(navdata)})")
    else:
        check(not navdata or len(navdata) == 5, "NavData/ holds the five database files or is left out")
    guide = open(os.path.join(sim, "INSTALL.md"), encoding="utf-8").read()
    check("@" not in guide.replace("@ORVA", ""), "INSTALL.md has every placeholder filled in")
    before = listing(sim)

    # 3. The module's gauges.
    listed = subprocess.run(["wine", host, "list", os.path.join(sim, "Gauges", "ORVA.gau")], env=env,
                            capture_output=True, text=True)
    check(listed.returncode == 0 and "41 gauges" in listed.stdout, "the Windows host lists 41 gauges in Gauges/ORVA.gau")

    # 4. A flight in the installed folder.
    scenario = os.path.join(work, "installed_cockpit.json")
    shutil.copy(os.path.join(args.source, "package", "tests", "installed_cockpit.json"), scenario)
    run_dir = os.path.join(work, "run")
    ran = subprocess.run(["wine", host, "run", scenario, "--out", run_dir, "--quiet"], env=env,
                         capture_output=True, text=True)
    if not check(ran.returncode == 0, "the cockpit flies from the installed folder"):
        print(ran.stdout + ran.stderr)
        return 1
    trace = [json.loads(l) for l in open(os.path.join(run_dir, "trace.jsonl"), encoding="utf-8")]
    start = next(t for t in trace if t["type"] == "start")
    check(start["gauges"] == 41, f"41 gauges placed and open ({start['gauges']})")
    warnings = [t["what"] for t in trace if t["type"] == "warning"]
    check(not warnings, "no warning" + ("".join("\n      " + w for w in warnings)))

    loads = [t for t in trace if t["type"] == "sound" and t["call"] == "load"]
    loaded = sorted(t["file"] for t in loads if t["result"] == 1)
    check(loaded == sorted("Sound\\" + s for s in sounds) and len(loads) == 13,
          "the module loads every sound of the archive, and no other")
    plays = [t for t in trace if t["type"] == "sound" and t["call"] == "play"]
    played = sorted({t["file"] for t in plays if t["result"] == 1})
    check(plays and all(t["result"] == 1 for t in plays), "every play of the flight succeeds: " + ", ".join(played))
    for need in ("Sound\\Button_Press.wav", "Sound\\MURN_ORVA_CLICK.wav", "Sound\\Button_Pull.wav"):
        check(need in played, f"{need} played by the clicks of the flight")
    settings = [t for t in trace if t["type"] == "setting"]
    check(any(t["key"] == "AltiVar" for t in settings), "the shipped settings file is found and written (AltiVar)")
    snaps = [t for t in trace if t["type"] == "snapshot" and t["target"] == "Main Panel"]
    check(len(snaps) == 2 and all(t["ok"] for t in snaps), "the main panel renders by day and night")

    after = listing(sim)
    check(sorted(after) == sorted(before), "nothing is added to or taken from the installed folder")

    # 5. The database answers a search around the flight's position, read by the module's own
    # reader and search (orva-navdata is built from them).
    if navdata and args.navdata_tool:
        folder = os.path.join(sim, "NavData")
        checked = subprocess.run([args.navdata_tool, "check", folder], capture_output=True, text=True)
        check(checked.returncode == 0, "orva-navdata finds no problem in the installed database")
        where = json.load(open(scenario, encoding="utf-8"))["aircraft"]["position"]
        found = subprocess.run([args.navdata_tool, "search", folder, str(where["lat"]), str(where["lon"]), "40"],
                               capture_output=True, text=True)
        kinds = {}
        for line in found.stdout.splitlines():
            word = line.split(" ", 1)[0]
            if word in ("APT", "VOR", "ILS", "NDB", "INT"):
                kinds[word] = kinds.get(word, 0) + 1
        check(found.returncode == 0 and kinds.get("APT", 0) > 0 and kinds.get("VOR", 0) + kinds.get("ILS", 0) > 0,
              "a 40 NM search around the flight finds airports and stations: " +
              ", ".join(f"{n} {k}" for k, n in sorted(kinds.items())))

    # 6. Through the cockpit: the NavData gauge of the installed module searched the installed
    # database around the aircraft, and the ND draws what it found (the overlays start on) until
    # the EFIS panel switches them off.
    nd = {t["file"]: t for t in trace if t["type"] == "snapshot" and t["target"] == "ND"}
    if check(sorted(nd) == ["nd_navaids.png", "nd_no_overlays.png"] and all(t["ok"] for t in nd.values()),
             "the ND is pictured with its overlays and after they are switched off"):
        without = magenta_pixels(os.path.join(run_dir, "nd_no_overlays.png"))
        shown = magenta_pixels(os.path.join(run_dir, "nd_navaids.png"))
        if navdata:
            check(shown >= without + 200,
                  f"the ND shows the database's waypoints, stations and airports around the flight "
                  f"({shown} navaid-coloured pixels with the overlays, {without} without)")
        else:
            check(shown == without, f"without a database the overlays show nothing ({shown}, {without})")

    # 7. Every sound through the sound library, one by one.
    played = subprocess.run(["wine", player] + ["Sound\\" + s for s in sounds], cwd=sim, env=env,
                            capture_output=True, text=True)
    print(played.stdout, end="")
    check(played.returncode == 0, "every sound of the archive loads and plays in FSSound")

    print(f"{len(failures)} failed" if failures else "install check: all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
