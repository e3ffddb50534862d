#!/usr/bin/env bash
# The committed menu and level scenes are what the scene tool writes, and the tool refuses a text
# that no term of the language source covers in every language.
# usage: make_flow_scenes_check.sh TOOL CONTENT_DIR SCRATCH
set -uo pipefail
tool=$1 content=$2 scratch=$3
status=0
rm -rf "$scratch" && mkdir -p "$scratch/Scenes" "$scratch/Resources/Loc"
cp "$content/Resources/Loc/GravikTerms.csv" "$scratch/Resources/Loc/"
"$tool" "$scratch" || { echo "the tool failed on the committed terms"; status=1; }
for scene in "$scratch"/Scenes/*.json; do
  cmp -s "$scene" "$content/Scenes/$(basename "$scene")" ||
    { echo "content/Scenes/$(basename "$scene") is not what tools/make-flow-scenes writes"; status=1; }
done
# A term without its Simplified Chinese text stops the tool, naming the term.
rm -rf "$scratch/Scenes" && mkdir -p "$scratch/Scenes"
sed -i 's/^Pause\/Title,Paused,[^,]*,/Pause\/Title,Paused,,/' "$scratch/Resources/Loc/GravikTerms.csv"
if out=$("$tool" "$scratch" 2>&1); then
  echo "the tool wrote scenes with an untranslated term"; status=1
elif [[ "$out" != *"no term 'Pause/Title' translated into every language"* ]]; then
  echo "expected the term named in: $out"; status=1
fi
exit $status
