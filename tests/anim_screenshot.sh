#!/usr/bin/env bash
# A headless run of a scene whose sprite an animator turns: screenshots taken at two frame counts
# must show different frames. The scene and controller are test content; the sprites are the game's.
# usage: anim_screenshot.sh GRAVIK TEST_CONTENT GAME_CONTENT WORK_DIR
set -eu
gravik=$1 scene_content=$2 game_content=$3 work=$4
rm -rf "$work" && mkdir -p "$work/content/Resources/Sprites"
cp -r "$scene_content/." "$work/content/"
cp "$game_content/Resources/Sprites/Hero.png" "$game_content/Resources/Sprites/Hero.json" "$work/content/Resources/Sprites/"
for frames in 5 20; do
  "$gravik" --content "$work/content" --data-dir "$work/data" --headless --frames $frames \
    --screenshot "$work/frame$frames.png"
  [ -s "$work/frame$frames.png" ] || { echo "FAIL: no screenshot at frame $frames"; exit 1; }
done
if cmp -s "$work/frame5.png" "$work/frame20.png"; then
  echo "FAIL: the screenshots at frames 5 and 20 are the same"
  exit 1
fi
echo "ok   the animated sprite shows different frames at frames 5 and 20"
