#!/usr/bin/env bash
# The committed templates (and what else the template tool writes) are what it writes from the
# kinds' data.
# usage: make_templates_check.sh TOOL CONTENT_DIR SCRATCH
set -uo pipefail
tool=$1 content=$2 scratch=$3
status=0
rm -rf "$scratch" && mkdir -p "$scratch/Resources"
cp -r "$content/Resources/Data" "$content/Resources/Loc" "$scratch/Resources/"
"$tool" "$scratch" || { echo "the tool failed on the committed data"; exit 1; }
# Templates, and the materials and resource-database templates some areas write beside them.
written=$(cd "$scratch/Resources" && find . -name '*.json' -not -path './Data/*' | sort)
[[ -n "$written" ]] || { echo "the tool wrote no template"; exit 1; }
for file in $written; do
  cmp -s "$scratch/Resources/$file" "$content/Resources/$file" ||
    { echo "content/Resources/${file#./} is not what tools/make-templates writes"; status=1; }
done
# The terms the tool keeps in the language source (the upgrades' and artifacts').
cmp -s "$scratch/Resources/Loc/GravikTerms.csv" "$content/Resources/Loc/GravikTerms.csv" ||
  { echo "content/Resources/Loc/GravikTerms.csv is not what tools/make-templates writes"; status=1; }
exit $status
