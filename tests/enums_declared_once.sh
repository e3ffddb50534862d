#!/usr/bin/env bash
# Every enumeration of src/ is declared with GRAVIK_ENUM or GRAVIK_NESTED_ENUM (engine/base/Enum.h),
# which writes each member's name with it; names the file and line of any other.
set -uo pipefail
src=$1
found=$(grep -rnE '^\s*enum(\s+(class|struct))?(\s+\w+)?\s*(:\s*[A-Za-z_][A-Za-z_0-9:]*\s*)?\{' "$src" \
          --include='*.h' --include='*.cpp' | grep -v '^[^:]*/engine/base/Enum\.h:')
[ -z "$found" ] && exit 0
echo "$found" | sed "s|^$src/|src/|; s|\$|  <- declare it with GRAVIK_ENUM|"
exit 1
