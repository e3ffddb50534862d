#!/usr/bin/env bash
# Runs the executable the way a player or CI would and checks its exit code and output.
# usage: gravik_cli.sh GRAVIK CONTENT_DIR DATA_DIR
set -u
gravik=$1 content=$2 data=$3
failures=0
check() {  # name expected_code expected_text args...
  local name=$1 code=$2 text=$3; shift 3
  local out rc
  out=$("$gravik" --content "$content" --data-dir "$data" "$@" 2>&1); rc=$?
  if [ "$rc" -ne "$code" ]; then
    echo "FAIL $name: exit $rc, expected $code"; echo "$out" | tail -20; failures=$((failures + 1)); return
  fi
  if [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL $name: output lacks '$text'"; echo "$out" | tail -20; failures=$((failures + 1)); return
  fi
  echo "ok   $name"
}
check "headless run of 120 frames" 0 "" --headless --frames 120
check "unknown scene" 1 "Unknown scene 'NoSuchScene'" --headless --frames 5 --scene NoSuchScene
check "bad flag value" 2 "--frames needs a whole number" --headless --frames many
check "unknown flag" 2 "unknown option '--bogus'" --bogus
check "help" 0 "--headless" --help
broken="$data/broken-content"
mkdir -p "$broken/Scenes"
echo '{"scenes": ["Scenes/Broken"]}' >"$broken/BuildSettings.json"
echo '[1, 2]' >"$broken/Scenes/Broken.json"
check "first scene is not a scene" 1 "Scenes/Broken.json" --headless --frames 2 --content "$broken"
# Hostile content: each refused with a line naming the file, or read with the bad part left out;
# never a signal or an abort.
hostile() {  # name scene-json [file text]...
  local dir="$data/hostile-$1" scene=$2; shift 2
  rm -rf "$dir"; mkdir -p "$dir/Scenes"
  echo '{"scenes": ["Scenes/Start"]}' >"$dir/BuildSettings.json"
  printf '%s' "$scene" >"$dir/Scenes/Start.json"
  while [ $# -ge 2 ]; do mkdir -p "$(dirname "$dir/$1")"; printf '%s' "$2" >"$dir/$1"; shift 2; done
  echo "$dir"
}
nest() { printf "%${1}s" | tr ' ' "$2"; }
dir=$(hostile number '{"objects":[]}' BuildSettings.json '{"scenes":["Scenes/Start"],"notes":1e999}')
check "number out of range in the build list" 1 "BuildSettings.json: not valid JSON" --headless --frames 2 --content "$dir"
dir=$(hostile deep "{\"objects\":[{\"name\":\"a\",\"tag\":$(nest 100000 '[')$(nest 100000 ']')}]}")
check "nesting past the limit" 1 "Scenes/Start.json: not valid JSON" --headless --frames 2 --content "$dir"
dir=$(hostile huge "{\"objects\":[$(seq 100001 | sed 's/.*/{"name":"o"}/' | paste -sd,)]}")
check "more objects than a scene may hold" 1 "Scenes/Start.json: holds more than 100000 objects" --headless --frames 2 --content "$dir"
loop='{"objects":[{"name":"Loop","components":[{"type":"InstantiateOnAwake","fields":{"Templates":[{"$asset":"Prefabs/Loop"}]}}]}]}'
dir=$(hostile cycle "$loop" Resources/Prefabs/Loop.json "$loop")
check "a template naming itself" 0 "Resources/Prefabs/Loop -> Resources/Prefabs/Loop" --headless --frames 2 --content "$dir"
dir=$(hostile self '{"objects":[{"id":1,"name":"Self","components":[{"type":"InstantiateOnAwake","fields":{"Templates":[{"$ref":1}]}}]}]}')
check "a placer listing its own object" 0 "holds this component itself" --headless --frames 2 --content "$dir"
dir=$(hostile link '{"objects":[]}')
printf '{"objects":[{"name":"Outside"}]}' >"$data/outside.json"
ln -sf "$data/outside.json" "$dir/Scenes/Start.json"
check "a scene linked from outside" 1 "a symbolic link leads outside the content folder" --headless --frames 2 --content "$dir"
check "no content folder" 1 "BuildSettings.json" --headless --frames 2 --content "$data/no-such-content"
# A data folder that cannot be made stops the run before the game starts, in one line naming it.
mkdir -p "$data"; : >"$data/a-file"
check "a data folder that cannot be made" 1 "Cannot create the data folder '$data/a-file/saves'" \
  --headless --frames 2 --data-dir "$data/a-file/saves"
lines=$("$gravik" --content "$content" --headless --frames 2 --data-dir "$data/a-file/saves" 2>&1 | wc -l)
if [ "$lines" -ne 1 ]; then echo "FAIL a data folder that cannot be made: $lines lines, not one"; failures=$((failures + 1)); fi
check "help on headless input" 0 "only --input gives input" --help
script="$data/script.input"
printf '2 press Dash\n4 release Dash\n' >"$script"
check "input script" 0 "" --headless --frames 5 --input "$script"
printf '2 press Dash\n3 press Fly\n' >"$script"
check "input script with an unknown action" 1 "script.input:2: no input action is called 'Fly'" --headless --frames 5 --input "$script"
check "missing input script" 1 "no-such.input" --headless --frames 5 --input "$data/no-such.input"
# Files the run writes at its end are checked before the game starts.
before_start() {  # name expected_text args...
  local name=$1 text=$2; shift 2
  local out rc
  out=$("$gravik" --content "$content" --data-dir "$data" --headless --frames 5 "$@" 2>&1); rc=$?
  if [ "$rc" -ne 1 ] || [ "$(wc -l <<<"$out")" -ne 1 ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL $name: exit $rc, expected 1 and one line naming the file:"; echo "$out" | tail -5
    failures=$((failures + 1)); return
  fi
  echo "ok   $name"
}
before_start "input record into a folder" "cannot record input into '$data': it is a folder" --record-input "$data"
before_start "input record in a missing folder" "$data/missing/run.input" --record-input "$data/missing/run.input"
before_start "state dump into a folder" "cannot write the state dump to '$data': it is a folder" --state-dump "$data"
if [ "$(id -u)" -ne 0 ]; then
  mkdir -p "$data/locked" && chmod 500 "$data/locked"
  before_start "input record without permission" "Permission denied" --record-input "$data/locked/run.input"
  before_start "state dump without permission" "Permission denied" --state-dump "$data/locked/state.json"
  chmod 700 "$data/locked"
fi
check "state hash" 0 "state-hash: " --headless --frames 3 --state-hash
if ! "$gravik" --content "$content" --data-dir "$data" --headless --frames 3 --state-hash 2>/dev/null |
  grep -qE '^state-hash: [0-9a-f]{16}$'; then
  echo "FAIL state hash: not one line of 16 hex digits"; failures=$((failures + 1))
fi
check "frame statistics" 0 "drawing" --headless --frames 3 --frame-stats
"$gravik" --content "$content" --data-dir "$data" --headless --frames 3 --state-dump "$data/state.json" >/dev/null 2>&1
check "state diff of a dump with itself" 0 "the states are the same" --state-diff "$data/state.json" "$data/state.json"
check "state diff of what is not a dump" 2 "$script is not a state dump" --state-diff "$data/state.json" "$script"

shot="$data/shot.png"
rm -f "$shot"
check "screenshot" 0 "" --headless --frames 3 --screenshot "$shot"
if [ ! -s "$shot" ]; then echo "FAIL screenshot: no file written"; failures=$((failures + 1)); fi
exit $failures
