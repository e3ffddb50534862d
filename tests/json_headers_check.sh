#!/usr/bin/env bash
# No header of src/ outside engine/reflect and engine/io brings in the JSON library, and the check
# names each one that does with its chain of includes: a fixture tree with planted faults.
set -uo pipefail
tool=$1 repo=$2 fixture=$3
status=0
if ! out=$("$tool" "$repo"); then
  echo "headers of src/ include the JSON library:"; echo "$out"; status=1
fi

expected='src/engine/ui/Panel.h: includes the JSON library through engine/io/Store.h -> engine/reflect/Codec.h -> <nlohmann/json.hpp>
src/world/Map.h: includes the JSON library through world/TileCodec.h -> <nlohmann/json.hpp>
src/world/Tile.h: includes the JSON library through <nlohmann/json.hpp>'
if out=$("$tool" "$fixture"); then
  echo "the planted faults passed"; status=1
elif [[ "$out" != "$expected" ]]; then
  echo "planted faults: expected"; echo "$expected"; echo "found"; echo "$out"; status=1
fi
exit $status
