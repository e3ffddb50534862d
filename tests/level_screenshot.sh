#!/usr/bin/env bash
# A headless run of a level scene that loads its tiles from Level1.1's tile data: the run logs no
# error and writes a screenshot. The scene is test content; tiles, sprites and data are the game's.
# usage: level_screenshot.sh GRAVIK TEST_CONTENT GAME_CONTENT WORK_DIR
set -eu
gravik=$1 scene_content=$2 game_content=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
cp -r "$game_content" "$work/content"
cp -r "$scene_content/." "$work/content/"
"$gravik" --content "$work/content" --data-dir "$work/data" --headless --frames 30 --seed 1 \
  --screenshot "$work/Level1.1.png" 2> "$work/log.txt"
[ -s "$work/Level1.1.png" ] || { echo "FAIL: no screenshot"; exit 1; }
if grep -q '^\[error\]' "$work/log.txt"; then
  echo "FAIL: the level logged errors:"; grep '^\[error\]' "$work/log.txt"; exit 1
fi
echo "ok   Level1.1 loaded its tiles and drew $work/Level1.1.png"
