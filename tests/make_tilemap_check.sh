#!/usr/bin/env bash
# The level layouts' committed tile data is up to date, and bad layouts stop the tool with the
# file and line at fault.
set -uo pipefail
tool=$1 levels=$2 scratch=$3
status=0
"$tool" --check "$levels"/*.txt || status=1
rm -rf "$scratch" && mkdir -p "$scratch"
expect_error() {  # name, layout text, text the error must hold
  printf '%s\n' "$2" > "$scratch/$1.txt"
  if out=$("$tool" "$scratch/$1.txt" -o "$scratch/$1.bytes" 2>&1); then
    echo "$1: the tool accepted a bad layout"; status=1
  elif [[ "$out" != *"$3"* ]]; then
    echo "$1: expected '$3' in: $out"; status=1
  fi
  [[ -e "$scratch/$1.bytes" ]] && { echo "$1: wrote data for a bad layout"; status=1; }
}
expect_error unkeyed $'layer WallsAndProps\ntile # Tiles/StoneWall\nmap\n#x#\nend' "unkeyed.txt:4: 'x' has no tile line"
expect_error layer $'layer Walls\ntile # Tiles/StoneWall' "'Walls' is no tile-map layer"
expect_error asset $'layer WallsAndProps\ntile # Tiles/NoSuchTile\nmap\n#\nend' "tile asset 'Tiles/NoSuchTile' cannot be read"
expect_error unended $'layer WallsAndProps\ntile # Tiles/StoneWall\nmap\n#' "the map has no 'end' line"
exit $status
