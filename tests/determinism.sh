#!/usr/bin/env bash
# Headless runs are repeatable: each scene of the build list, in each edition, played twice with
# the same seed and script ends in the same state, and so does a run that draws every frame (for
# two scenes: drawing is slow). One input step moved ends in another state, and the dumps differ
# only in the game clock. A run that records its input, replayed from the record, ends in its
# state, also when the run ends by the window's closing.
# PART runs one share of that, so CTest can run the shares side by side: "scenes:EDITION" (each
# scene of the build list in that edition, twice), "drawn:SCENE" (the scene in the full game, drawn
# every frame and not), "steps" (the moved step, the record and the closed window); without it,
# everything.
# usage: determinism.sh GRAVIK CONTENT_DIR SCRIPT WORK [PART]
set -u
gravik=$1 content=$2 script=$3 work=$4 part=${5:-}
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
mkdir -p "$work"
hash_of() {  # data-folder-name gravik-args... ; prints the run's state hash
  local data="$work/data-$1"
  shift
  rm -rf "$data"
  "$gravik" --headless --content "$content" --data-dir "$data" --state-hash "$@" 2>/dev/null |
    sed -n 's/^state-hash: //p'
}
scenes=$(grep -o '"Scenes/[^"]*"' "$content/BuildSettings.json" | sed 's|"Scenes/||; s|"||')
scene_run() {  # edition scene ; the run every share of a scene plays
  run=(--edition "$1" --scene "$2" --seed 5 --frames 240 --input "$script")
}

# Each scene twice: the same state.
check_scenes() {  # edition
  local edition=$1 scene a b
  for scene in $scenes; do
    scene_run "$edition" "$scene"
    a=$(hash_of a "${run[@]}" --state-dump "$work/a.json")
    b=$(hash_of b "${run[@]}" --state-dump "$work/b.json")
    if [ -z "$a" ] || [ "$a" != "$b" ]; then
      fail "$edition $scene: state $a, then $b"
      "$gravik" --state-diff "$work/a.json" "$work/b.json"
    fi
  done
  [ "$failures" -eq 0 ] && echo "ok   every scene in $edition: the same state twice"
}

# Drawn every frame or only for its screenshot: the same state.
check_drawn() {  # scene
  local scene=$1 a c
  scene_run Gravik "$scene"
  a=$(hash_of a "${run[@]}" --state-dump "$work/a.json")
  c=$(hash_of c "${run[@]}" --state-dump "$work/c.json" --draw-every-frame)
  if [ -z "$a" ] || [ "$c" != "$a" ]; then
    fail "Gravik $scene: state $a, but $c drawing every frame"
    "$gravik" --state-diff "$work/a.json" "$work/c.json"
  fi
  [ "$failures" -eq 0 ] && echo "ok   $scene: the same state drawn every frame or not"
}

check_steps() {
  # The pause one frame later: another state, and only the game clock differs.
  moved="$work/moved.input"
  sed 's/^180 press   UI_Pause/181 press   UI_Pause/' "$script" >"$moved"
  cmp -s "$script" "$moved" && fail "the script has no pause at frame 180 to move"
  run=(--seed 5 --frames 330)
  a=$(hash_of a "${run[@]}" --input "$script" --state-dump "$work/a.json")
  b=$(hash_of b "${run[@]}" --input "$moved" --state-dump "$work/b.json")
  [ "$a" != "$b" ] || fail "moving the pause by one frame left the state as it was ($a)"
  diff=$("$gravik" --state-diff "$work/a.json" "$work/b.json")
  lines=$(sed -n 's/^  //p' <<<"$diff" | cut -d: -f1 | sort | tr '\n' ' ')
  [ "$lines" = "fixedTime time " ] || { fail "the moved pause changed more than the clock:"; echo "$diff"; }
  [ "$failures" -eq 0 ] && echo "ok   one step moved: another state, differing in the game clock only"

  # Record, then replay the record: the same state. The record names its scene and seed.
  recorded="$work/recorded.input"
  a=$(hash_of a "${run[@]}" --input "$script" --record-input "$recorded")
  grep -q "^# seed: 5$" "$recorded" || fail "the record does not name its seed"
  b=$(hash_of b --seed 5 --frames 330 --input "$recorded")
  [ -n "$a" ] && [ "$a" = "$b" ] || fail "the replayed record ends in state $b, the recorded run in $a"
  [ "$failures" -eq 0 ] && echo "ok   a recorded run replays to its state"

  # A run that ends by the window's closing: the record says so, and its replay ends there too.
  closing="$work/closing.input"
  { cat "$script"; echo "50 quit"; } >"$closing"
  a=$(hash_of a "${run[@]}" --input "$closing" --record-input "$recorded")
  grep -q "^50 quit$" "$recorded" && grep -q "^# frames: 49$" "$recorded" ||
    fail "the record of a run closed before frame 50 does not say so"
  b=$(hash_of b --seed 5 --frames 330 --input "$recorded")
  [ -n "$a" ] && [ "$a" = "$b" ] || fail "the replayed closing ends in state $b, the recorded run in $a"
  [ "$failures" -eq 0 ] && echo "ok   a closed window is recorded and replays to the same end"
}

case "$part" in
  scenes:*) check_scenes "${part#scenes:}" ;;
  drawn:*) check_drawn "${part#drawn:}" ;;
  steps) check_steps ;;
  "")
    for edition in Gravik GravikClassicTD GravikPrologue; do check_scenes "$edition"; done
    for scene in MainMenuScene Level1.1Scene; do check_drawn "$scene"; done
    check_steps
    ;;
  *)
    echo "determinism.sh: unknown part '$part' (scenes:EDITION, drawn:SCENE or steps)"
    exit 2
    ;;
esac
exit $failures
