#!/usr/bin/env bash
# Makes the sound files once more and compares them byte for byte with the
# build's: two builds of one commit must ship the same sounds.
# Usage: reproducible.sh GENERATOR READINGS_TOOL APP_DIR
set -euo pipefail
generator="$1" readings="$2" app="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$generator" "$work" "$readings"
made=0 differ=0
for file in "$work"/*.wav; do
    made=$((made + 1))
    cmp -s "$file" "$app/$(basename "$file")" || { echo "differs: $(basename "$file")" >&2; differ=$((differ + 1)); }
done
((made > 0)) || { echo "FAIL: the generator made nothing" >&2; exit 1; }
((differ == 0)) || { echo "FAIL: $differ of $made sound files differ between two runs" >&2; exit 1; }
echo "1 passed, 0 failed"
