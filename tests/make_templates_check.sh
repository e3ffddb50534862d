#!/usr/bin/env bash
# The committed templates are what the template tool writes from the kinds' data.
# usage: make_templates_check.sh TOOL CONTENT_DIR SCRATCH
set -uo pipefail
tool=$1 content=$2 scratch=$3
status=0
rm -rf "$scratch" && mkdir -p "$scratch/Resources"
cp -r "$content/Resources/Data" "$scratch/Resources/"
"$tool" "$scratch" || { echo "the tool failed on the committed data"; exit 1; }
written=$(cd "$scratch/Resources/Prefabs" && find . -name '*.json' | sort)
[[ -n "$written" ]] || { echo "the tool wrote no template"; exit 1; }
for file in $written; do
  cmp -s "$scratch/Resources/Prefabs/$file" "$content/Resources/Prefabs/$file" ||
    { echo "content/Resources/Prefabs/${file#./} is not what tools/make-templates writes"; status=1; }
done
exit $status
