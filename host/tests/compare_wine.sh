#!/usr/bin/env bash
# Runs scenarios with the native host and module and with the Windows host and ORVA.gau under
# wine, and compares the traces and every picture they wrote byte for byte. Each scenario runs
# under wine a second time with every call into the module at single x87 precision (as a 3D
# layer may leave the simulator's panel thread): it must reach its own expectations and send,
# play, write and show what the native run did. Reals elsewhere in that trace may differ in their
# last digits, so only those lines are compared there, not the bytes. Pictures with the module's
# own drawing in them (snapshot lines with "surfaces") hold texts from wine's fonts under wine:
# their bytes are left out of the trace comparison, and painted_pictures.py holds every pixel
# outside the module's DrawText boxes to the native picture.
# usage: compare_wine.sh NATIVE_HOST NATIVE_MODULE WINDOWS_BUILD_DIR OUT_DIR SCENARIO...
set -uo pipefail
native_host=$1 native_module=$2 windows_dir=$3 out=$4
shift 4
win_host="$windows_dir/host/orva-host.exe"
win_module="$windows_dir/ORVA.gau"
if [ ! -f "$win_host" ] || [ ! -f "$win_module" ]; then
  echo "SKIPPED: no Windows build at $windows_dir (build the windows preset first)"
  exit 77
fi
if ! command -v wine >/dev/null 2>&1; then
  echo "SKIPPED: wine is not installed"
  exit 77
fi
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$(cd "$windows_dir/.." && pwd)/wineprefix}"
export WINEDLLOVERRIDES="mscoree,mshtml=;dinput8=n,b"  # the host's stand-in DirectInput first
if [ $# -eq 0 ]; then
  echo "FAIL: no scenario to compare"; exit 1
fi
status=0
for scenario in "$@"; do
  name=$(basename "$scenario" .json)
  rm -rf "$out/$name"
  mkdir -p "$out/$name"
  if ! "$native_host" run "$scenario" --module "$native_module" --out "$out/$name/native" --quiet --text-boxes; then
    echo "FAIL: native run of $name"; status=1; continue
  fi
  if ! wine "$win_host" run "$scenario" --module "$win_module" --out "$out/$name/windows" --quiet; then
    echo "FAIL: wine run of $name"; status=1; continue
  fi
  unpainted() { sed -E '/"type":"snapshot".*"surfaces":/ s/,"bytes":[0-9]+,"crc32":"0x[0-9a-f]+"//' "$1/trace.jsonl"; }
  if cmp -s <(unpainted "$out/$name/native") <(unpainted "$out/$name/windows"); then
    echo "same trace: $name ($(wc -l < "$out/$name/native/trace.jsonl") lines)"
  else
    echo "FAIL: traces differ for $name"
    diff <(unpainted "$out/$name/native") <(unpainted "$out/$name/windows") | head -20
    status=1
  fi
  # The pictures themselves, file by file, and the same set of them on both sides.
  images=$(cd "$out/$name/native" && find . -path ./sim -prune -o -name '*.png' -print | sort)
  win_images=$(cd "$out/$name/windows" && find . -path ./sim -prune -o -name '*.png' -print | sort)
  if [ "$images" != "$win_images" ]; then
    echo "FAIL: $name wrote different pictures natively and under wine"; status=1
  fi
  painted_images=0
  for image in $images; do
    if [ -f "$out/$name/native/$image.boxes" ]; then
      painted_images=$((painted_images + 1))
      if ! /usr/bin/python3 "$(dirname "$0")/painted_pictures.py" "$out/$name/native/$image" "$out/$name/windows/$image" \
           "$out/$name/native/$image.boxes" > "$out/$name/painted.log"; then
        echo "FAIL: $name: $image differs outside the module's texts"; cat "$out/$name/painted.log"; status=1
      fi
    elif ! cmp -s "$out/$name/native/$image" "$out/$name/windows/$image"; then
      echo "FAIL: $name: $image differs"; status=1
    fi
  done
  [ -n "$images" ] && echo "same pictures: $name ($(echo "$images" | wc -l), $painted_images of them with the module's drawing, the same outside its texts)"

  if ! wine "$win_host" run "$scenario" --module "$win_module" --out "$out/$name/single" --quiet --fpu-precision single; then
    echo "FAIL: $name at single precision (its expectations are above)"; status=1; continue
  fi
  picked() { grep -E '"type":"(key|sound|setting|text)"' "$1/trace.jsonl"; }
  if diff <(picked "$out/$name/native") <(picked "$out/$name/single") > "$out/$name/single.diff"; then
    echo "same key events, sounds, settings and texts at single precision: $name"
  else
    echo "FAIL: $name at single precision sends, plays, writes or shows something else"
    head -20 "$out/$name/single.diff"
    status=1
  fi
done
if [ $status -ne 0 ]; then
  echo "(both builds must come from the same sources: rebuild $windows_dir before comparing)"
fi
exit $status
