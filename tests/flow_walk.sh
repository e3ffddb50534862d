#!/usr/bin/env bash
# Plays the walk script in each edition: from the first scene (the main menu) through the level
# select into Level1.1Scene and back to the main menu through the pause menu. Checks the screens
# loaded, in order, that nothing went wrong, and that the edition's own save file was written; then
# takes screenshots of the main menu, the level select and the level.
# usage: flow_walk.sh GRAVIK CONTENT_DIR INPUT_SCRIPT WORK_DIR
set -u
gravik=$1 content=$2 script=$3 work=$4
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
expected=(
  "SCREEN: MainMenuScene loaded as MainMenuScene"
  "SCREEN: LevelSelectScene loaded as LevelSelectScene"
  "SCREEN: Level1.1Scene loaded as LevelScene"
  "PAUSE: paused"
  "SCREEN: MainMenuScene loaded as MainMenuScene"
  "PAUSE: unpaused by the scene change"
)
for edition in Gravik GravikClassicTD GravikPrologue; do
  data="$work/$edition"
  rm -rf "$data"
  out=$("$gravik" --headless --frames 330 --edition "$edition" --content "$content" --data-dir "$data" \
    --input "$script" 2>&1)
  rc=$?
  [ "$rc" -eq 0 ] || fail "$edition: exit $rc"
  got=$(grep -E "SCREEN: |PAUSE: " <<<"$out")
  want=$(printf '%s\n' "${expected[@]}" | sed 's/^/[info] /')
  [ "$got" == "$want" ] || { fail "$edition: the screens went"; echo "$out" | tail -20; }
  if grep -q "^\[error\]" <<<"$out"; then fail "$edition: errors logged"; grep "^\[error\]" <<<"$out"; fi
  save="$(tr '[:upper:]' '[:lower:]' <<<"$edition").savefile.__default.dat"
  [ -s "$data/$save" ] || fail "$edition: no $save in the data folder"
  [ "$failures" -eq 0 ] && echo "ok   $edition: main menu, level select, Level1.1Scene, pause, main menu"
done
for shot in 18:main-menu 95:level-select 175:level 215:pause-menu; do
  frames=${shot%%:*} name=${shot#*:}
  rm -rf "$work/shots-data"
  "$gravik" --headless --frames "$frames" --content "$content" --data-dir "$work/shots-data" --input "$script" \
    --screenshot "$work/$name.png" >/dev/null 2>&1 || fail "screenshot $name: exit $?"
  [ -s "$work/$name.png" ] || fail "screenshot $name: no file"
done
for other in level-select level; do
  cmp -s "$work/main-menu.png" "$work/$other.png" && fail "the main menu and the $other look the same"
done
[ "$failures" -eq 0 ] && echo "ok   screenshots in $work"
exit $failures
