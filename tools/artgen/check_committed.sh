#!/usr/bin/env bash
# Runs the art generator into a scratch folder and compares every file with the committed one.
set -euo pipefail
tool=$1 committed=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
"$tool" "$scratch"
status=0
while IFS= read -r -d '' file; do
  rel=${file#"$scratch"/}
  if ! cmp -s "$file" "$committed/$rel"; then
    echo "out of date: content/Resources/$rel (run gravik_artgen content/Resources and commit)"
    status=1
  fi
done < <(find "$scratch" -type f -print0)
exit $status
