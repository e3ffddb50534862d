#!/usr/bin/env bash
# Headless runs mid-wave: the spawn fixture (in a test content folder that lists it) and the first
# level after the hero walked into its battle area. Each logs no error, writes its screenshot and
# ends with pooled monsters out in the level.
# usage: wave_screenshot.sh GRAVIK REPLAYS_DIR WORK_DIR
set -eu
gravik=$1 replays=$2 work=$3
tools="$(cd "$(dirname "$0")/../tools" && pwd)"
rm -rf "$work" && mkdir -p "$work"
"$tools/test-content" "$work/content" Scenes/Level9.1Scene
check() {  # name scene frames least [input]
  local name=$1 scene=$2 frames=$3 least=$4 input=${5:-}
  local args=(--content "$work/content" --data-dir "$work/data-$name" --headless --frames "$frames" --seed 1
              --scene "$scene" --screenshot "$work/$name.png" --state-dump "$work/$name.json")
  [ -z "$input" ] || args+=(--input "$input")
  "$gravik" "${args[@]}" 2> "$work/$name.log"
  [ -s "$work/$name.png" ] || { echo "FAIL: no screenshot of $name"; exit 1; }
  if grep -q '^\[error\]' "$work/$name.log"; then
    echo "FAIL: $name logged errors:"; grep '^\[error\]' "$work/$name.log"; exit 1
  fi
  local out
  out=$(python3 - "$work/$name.json" <<'PY'
import json, sys
def objects(o):
    if isinstance(o, dict):
        if "path" in o:
            yield o
        for v in o.values():
            yield from objects(v)
    elif isinstance(o, list):
        for v in o:
            yield from objects(v)
print(sum(1 for o in objects(json.load(open(sys.argv[1])))
          if "_Pool[" in o["path"] and o["path"].count("/") == 3 and o["active"]))
PY
)
  [ "$out" -ge "$least" ] || { echo "FAIL: $name has $out pooled monsters out, expected at least $least"; exit 1; }
  echo "ok   $name: $out monsters out, drew $work/$name.png"
}
check fixture Level9.1Scene 150 10
check level Level1.1Scene 200 3 "$replays/level-wave.input"
