#!/usr/bin/env bash
# Plays the pointer script headless: the mouse's click, Esc and touch taps move between the screens
# in the order the script means, with nothing logged as an error; a screenshot of the level select
# reached by mouse is left in the work folder.
# usage: menu_pointer.sh GRAVIK CONTENT_DIR INPUT_SCRIPT WORK_DIR
set -u
gravik=$1 content=$2 script=$3 work=$4
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
rm -rf "$work"; mkdir -p "$work"
out=$("$gravik" --headless --frames 340 --content "$content" --data-dir "$work/data" --input "$script" 2>&1)
[ $? -eq 0 ] || fail "exit status"
got=$(grep -E "SCREEN: " <<<"$out")
want=$(printf '[info] SCREEN: %s\n' "MainMenuScene loaded as MainMenuScene" \
  "LevelSelectScene loaded as LevelSelectScene" "MainMenuScene loaded as MainMenuScene" \
  "LevelSelectScene loaded as LevelSelectScene" "Level1.1Scene loaded as LevelScene")
[ "$got" == "$want" ] || { fail "the screens went:"; echo "$got"; }
if grep -q "^\[error\]" <<<"$out"; then fail "errors logged"; grep "^\[error\]" <<<"$out"; fi
"$gravik" --headless --frames 90 --content "$content" --data-dir "$work/shot-data" --input "$script" \
  --screenshot "$work/level-select-by-mouse.png" >/dev/null 2>&1 || fail "screenshot"
[ "$failures" -eq 0 ] && echo "ok   mouse click, Esc and touch taps reach their screens"
exit $failures
