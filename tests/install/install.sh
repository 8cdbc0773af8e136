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
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

folder="$prefix/lib/kazukko"
[[ -x "$folder/kazukko" ]] || fail "no program in $folder"
wavs=$(find "$folder" -maxdepth 1 -name '*.wav' | wc -l)
((wavs == 164)) || fail "$wavs sound files beside the program, not 164"
[[ -f "$folder/#9_9.wav" && -f "$folder/Fan1.wav" && -f "$folder/Chorus1.wav" ]] ||
    fail "sound files missing"

desktop="$prefix/share/applications/kazukko.desktop"
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop file does not validate: $report"
[[ -z "$report" ]] || fail "desktop-file-validate has something to say: $report"
grep -qx "Name=かずっこ" "$desktop" || fail "launcher name"
grep -qx "Path=$folder" "$desktop" || fail "launcher does not start in $folder"
grep -qx "Exec=$folder/kazukko" "$desktop" || fail "launcher runs something else"
grep -qx "Categories=Education;Math;" "$desktop" || fail "categories"
for key in "Name[en]" GenericName "GenericName[en]" Comment "Comment[en]" Keywords "Keywords[en]"; do
    awk -F= -v k="$key" '$1 == k && $2 != "" { f = 1 } END { exit !f }' "$desktop" ||
        fail "the launcher has no $key"
done
grep -q "^Keywords=.*九九" "$desktop" || fail "the launcher's keywords do not name 九九"
[[ -f "$prefix/share/icons/hicolor/scalable/apps/kazukko.svg" ]] || fail "no icon"
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
((${#metainfo[@]} == 1)) || fail "${#metainfo[@]} metainfo files"
# Pedantic: only notes for information may remain (a Japanese summary has
# no capital letter to start with).
report=$(appstreamcli validate --pedantic --no-net "${metainfo[0]}" 2>&1) ||
    fail "metainfo does not validate: $report"
grep -E '^(E|W|P): ' <<<"$report" && fail "metainfo has errors, warnings or pedantic notes"
python3 - "${metainfo[0]}" "$version" <<'PY' || fail "metainfo content"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
lang = "{http://www.w3.org/XML/1998/namespace}lang"
def texts(path, english=False):
    return [e.text.strip() for e in root.iterfind(path) if (lang in e.attrib) == english]
desc = " ".join(" ".join(e.itertext()) for e in root.find("description"))
for page in ["はじめ", "れんしゅう", "もんだい", "けんてい", "Table", "Practice", "Quiz", "Test",
             "おうちのかた", "九九カード", "CSV", "parents", "card", "Wayland", "zooms in place"]:
    assert page in desc, f"the description does not name {page}"
keywords = texts("keywords/keyword") + texts("keywords/keyword", True)
for word in ["九九", "かけざん", "かけ算", "multiplication", "times tables"]:
    assert word in keywords, f"no keyword {word}"
assert texts("provides/binary") == ["kazukko"]
assert texts("supports/control") + texts("recommends/control") == ["keyboard", "pointing"]
# No site named in this build: no homepage and no screenshots that lead nowhere.
assert root.find("url") is None, "a homepage, though the build names no site"
assert root.find("screenshots") is None, "screenshots, though the build names no site"
releases = [r.get("version") for r in root.findall("releases/release")]
assert releases == [sys.argv[2], "1.0.0"], releases
assert all(r.find("description") is not None for r in root.findall("releases/release"))
PY
[[ "$(readlink "$prefix/bin/kazukko")" == ../lib/kazukko/kazukko && -x "$prefix/bin/kazukko" ]] ||
    fail "no kazukko command in bin/"
[[ -f "$prefix/share/doc/kazukko/help/index.html" && -f "$prefix/share/doc/kazukko/help/images/page1-table.png" ]] ||
    fail "the help is not installed"
[[ -f "$prefix/share/doc/kazukko/copyright" ]] || fail "no copyright file"
# No placeholder address anywhere that was installed, programs included.
placeholders=$(grep -ral -e '\.example\b' "$prefix" || true)
[[ -z "$placeholders" ]] || fail "a placeholder address in: $placeholders"
grep -q 'お知らせ' "$prefix/share/doc/kazukko/help/index.html" || fail "the help carries no release notes"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$prefix"/share/metainfo/*.metainfo.xml ||
    fail "the metainfo names no licence"
echo "1 passed, 0 failed"
