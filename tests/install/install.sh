#!/usr/bin/env bash
# Installs into a temporary prefix and checks what a desktop needs: one program
# folder with the sounds beside the program, a launcher that runs from that
# folder, the icon and valid metainfo. Usage: install.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

folder="$prefix/lib/kazukko"
[[ -x "$folder/kazukko" ]] || fail "no program in $folder"
wavs=$(find "$folder" -maxdepth 1 -name '*.wav' | wc -l)
((wavs == 164)) || fail "$wavs sound files beside the program, not 164"
[[ -f "$folder/#9_9.wav" && -f "$folder/Fan1.wav" && -f "$folder/Chorus1.wav" ]] ||
    fail "sound files missing"

desktop="$prefix/share/applications/kazukko.desktop"
desktop-file-validate "$desktop" || fail "desktop file does not validate"
grep -qx "Name=かずっこ" "$desktop" || fail "launcher name"
grep -qx "Path=$folder" "$desktop" || fail "launcher does not start in $folder"
grep -qx "Exec=$folder/kazukko" "$desktop" || fail "launcher runs something else"
grep -qx "Categories=Education;Math;" "$desktop" || fail "categories"
[[ -f "$prefix/share/icons/hicolor/scalable/apps/kazukko.svg" ]] || fail "no icon"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >/dev/null ||
    fail "metainfo does not validate"
[[ "$(readlink "$prefix/bin/kazukko")" == ../lib/kazukko/kazukko && -x "$prefix/bin/kazukko" ]] ||
    fail "no kazukko command in bin/"
[[ -f "$prefix/share/doc/kazukko/help/index.html" && -f "$prefix/share/doc/kazukko/help/images/page1-table.png" ]] ||
    fail "the help is not installed"
[[ -f "$prefix/share/doc/kazukko/copyright" ]] || fail "no copyright file"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$prefix"/share/metainfo/*.metainfo.xml ||
    fail "the metainfo names no licence"
echo "1 passed, 0 failed"
