#!/usr/bin/env bash
# Plays one golden replay and checks that it ends in the state its header's hash names. On a
# mismatch the run's state dump is left in WORK/state.json.
# usage: replay_check.sh GRAVIK REPLAY WORK
set -u
gravik=$1 replay=$2 work=$3
tools="$(cd "$(dirname "$0")/../tools" && pwd)"
want=$(sed -n 's/^# state-hash: *//p' "$replay")
out=$("$tools/replay" "$gravik" "$replay" "$work" --state-dump "$work/state.json" 2>&1)
rc=$?
if [ "$rc" -ne 0 ]; then echo "FAIL $replay: exit $rc"; echo "$out" | tail -20; exit 1; fi
got=$(sed -n 's/^state-hash: //p' <<<"$out")
if [ "$got" != "$want" ]; then
  echo "FAIL $(basename "$replay"): the run ends in state $got, the replay expects ${want:-no hash}."
  echo "     Its state is in $work/state.json. After a deliberate change, tools/update-replays"
  echo "     rewrites the expected hashes for review."
  exit 1
fi
echo "ok   $(basename "$replay"): $got"
