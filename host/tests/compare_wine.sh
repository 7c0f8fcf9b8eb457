#!/usr/bin/env bash
# Runs scenarios with the native host and module and with the Windows host and ORVA.gau under
# wine, and compares the traces byte for byte (snapshot checksums included).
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
export WINEDLLOVERRIDES="mscoree,mshtml="
status=0
for scenario in "$@"; do
  name=$(basename "$scenario" .json)
  rm -rf "$out/$name"
  mkdir -p "$out/$name"
  if ! "$native_host" run "$scenario" --module "$native_module" --out "$out/$name/native" --quiet; then
    echo "FAIL: native run of $name"; status=1; continue
  fi
  if ! wine "$win_host" run "$scenario" --module "$win_module" --out "$out/$name/windows" --quiet; then
    echo "FAIL: wine run of $name"; status=1; continue
  fi
  if cmp -s "$out/$name/native/trace.jsonl" "$out/$name/windows/trace.jsonl"; then
    echo "same trace: $name ($(wc -l < "$out/$name/native/trace.jsonl") lines)"
  else
    echo "FAIL: traces differ for $name"
    diff "$out/$name/native/trace.jsonl" "$out/$name/windows/trace.jsonl" | head -20
    status=1
  fi
done
exit $status
