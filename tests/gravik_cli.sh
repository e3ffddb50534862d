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
check "no content folder" 1 "BuildSettings.json" --headless --frames 2 --content "$data/no-such-content"
script="$data/script.input"
printf '2 press Dash\n4 release Dash\n' >"$script"
check "input script" 0 "" --headless --frames 5 --input "$script"
printf '2 press Dash\n3 press Fly\n' >"$script"
check "input script with an unknown action" 1 "script.input:2: no input action is called 'Fly'" --headless --frames 5 --input "$script"
check "missing input script" 1 "no-such.input" --headless --frames 5 --input "$data/no-such.input"
shot="$data/shot.png"
rm -f "$shot"
check "screenshot" 0 "" --headless --frames 3 --screenshot "$shot"
if [ ! -s "$shot" ]; then echo "FAIL screenshot: no file written"; failures=$((failures + 1)); fi
exit $failures
