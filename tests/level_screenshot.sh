#!/usr/bin/env bash
# Headless runs of the level scenes, which load their tiles from their tile data: each run logs no
# error and writes a screenshot.
# usage: level_screenshot.sh GRAVIK GAME_CONTENT WORK_DIR
set -eu
gravik=$1 content=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
for level in Level1.1 Level1.2; do
  "$gravik" --content "$content" --data-dir "$work/data" --headless --frames 30 --seed 1 \
    --scene "${level}Scene" --screenshot "$work/$level.png" 2> "$work/$level.log"
  [ -s "$work/$level.png" ] || { echo "FAIL: no screenshot of $level"; exit 1; }
  if grep -q '^\[error\]' "$work/$level.log"; then
    echo "FAIL: $level logged errors:"; grep '^\[error\]' "$work/$level.log"; exit 1
  fi
  echo "ok   $level loaded its tiles and drew $work/$level.png"
done
