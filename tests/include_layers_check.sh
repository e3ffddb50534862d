#!/usr/bin/env bash
# The includes of src/ keep the layer table of ARCHITECTURE.md, and the check names each file and
# line that breaks it: a fixture tree with planted faults, and the build file out of step.
set -uo pipefail
tool=$1 repo=$2 fixture=$3 scratch=$4
status=0
if ! out=$("$tool" "$repo"); then
  echo "the tree breaks the table:"; echo "$out"; status=1
fi

expected='src/app/screens/Pause.h:3: app may not include "ui/Menu.h": ui lies in a higher layer
src/core/values/Planted.h:4: core may not include "app/screens/Pause.h": app lies in a higher layer
src/dialogue/Lost.h: the folder dialogue is in no layer of ARCHITECTURE.md
src/engine/base/Planted.h:4: engine/base may not include "engine/scene/Thing.h": engine/base builds on nothing
src/engine/scene/Thing.h:2: engine/scene may not include "core/values/Helper.h": the engine includes no game code
src/services/session/Session.h:2: services may not include "combat/Health.h": combat lies in a higher layer
src/ui/Menu.h:3: "ui/NoSuchHeader.h" is no header of src/'
if out=$("$tool" --table "$repo/ARCHITECTURE.md" --no-cmake "$fixture"); then
  echo "the planted faults passed"; status=1
elif [[ "$out" != "$expected" ]]; then
  echo "planted faults: expected"; echo "$expected"; echo "found"; echo "$out"; status=1
fi

# A module that builds on less than the table says, and a game folder the build does not know.
rm -rf "$scratch" && mkdir -p "$scratch"
sed -e 's/gravik_engine_module(ui DEPS render input tween)/gravik_engine_module(ui DEPS render input)/' \
    -e 's/^\(set(GRAVIK_GAME_DIRS .*\) ui)/\1)/' "$repo/CMakeLists.txt" > "$scratch/CMakeLists.txt"
expected='ARCHITECTURE.md: module ui builds on render input tween, CMakeLists.txt on render input
ARCHITECTURE.md: the game folders differ from GRAVIK_GAME_DIRS of CMakeLists.txt (table only: ui; build only: none)'
if out=$("$tool" --cmake "$scratch/CMakeLists.txt" "$repo"); then
  echo "a build file out of step passed"; status=1
elif [[ "$out" != "$expected" ]]; then
  echo "build file out of step: expected"; echo "$expected"; echo "found"; echo "$out"; status=1
fi
exit $status
