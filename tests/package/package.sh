#!/usr/bin/env bash
# Makes the Debian package, checks its files and dependencies, installs it,
# uses it as an unprivileged user on a display of its own (a voice reaches the
# output; the sound setting lands in that user's ~/.config and nothing is
# written under /usr), and purges it again, also when a check fails.
# Usage: package.sh SOURCE_DIR
set -euo pipefail
root="$1"
work="$(mktemp -d)"
chmod 755 "$work"
source "$root/tests/common/desktop.sh"
installed=0
app_pid=""
cleanup() {
    set +e # end everything, whatever is already gone
    [[ -n "$app_pid" ]] && kill -9 "$app_pid" 2>/dev/null
    desktop_cleanup
    if ((installed)); then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kazukko >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
desktop_init "$work"

"$root/scripts/package" >"$work/package.log" 2>&1 || fail "scripts/package: $(tail -20 "$work/package.log")"
deb=$(ls "$root"/build-package/kazukko_*_*.deb)
version=$(grep -m1 -oP 'project\(kazukko VERSION \K[0-9.]+' "$root/CMakeLists.txt")
[[ "$(basename "$deb")" == "kazukko_${version}_$(dpkg --print-architecture).deb" ]] ||
    fail "package named $(basename "$deb")"

# What it holds.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/files"
for path in /usr/bin/kazukko /usr/lib/kazukko/kazukko '/usr/lib/kazukko/#7_8.wav' /usr/lib/kazukko/Q7_8.wav \
    /usr/lib/kazukko/Chorus1.wav /usr/lib/kazukko/Fan1.wav \
    /usr/share/applications/kazukko.desktop /usr/share/icons/hicolor/scalable/apps/kazukko.svg \
    /usr/share/metainfo/example.kazukko.kazukko.metainfo.xml \
    /usr/share/doc/kazukko/copyright /usr/share/doc/kazukko/changelog.gz \
    /usr/share/doc/kazukko/help/index.html /usr/lib/kazukko/kazukko-reports.so; do
    grep -qxF "$path" "$work/files" || fail "the package lacks $path"
done
wavs=$(grep -c '^/usr/lib/kazukko/.*\.wav$' "$work/files")
((wavs == 164)) || fail "$wavs sound files, not 164"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/kazukko/kazukko >"$work/kazukko"
file "$work/kazukko" | grep -q ', stripped' || fail "the program is not stripped"
depends=$(dpkg-deb -f "$deb" Depends)
for need in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libcanberra0 libglib2.0-0 qt6-qpa-plugins qt6-wayland \
    qt6-translations-l10n libqt6sql6-sqlite \
    fonts-ipafont-gothic libqt6widgets6 libqt6svg6 libqt6charts6 libqt6printsupport6; do
    grep -qE "(^|, )$need( |,|$)" <<<"$depends" || fail "Depends lacks $need: $depends"
done
# No placeholder address: not in the control fields, nor in any file.
dpkg-deb -f "$deb" >"$work/control"
grep -q 'example' "$work/control" && fail "a placeholder in the control fields: $(cat "$work/control")"
grep -q '^Homepage:' "$work/control" && fail "a homepage, though the build names no site"
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
placeholders=$(grep -ral -e '\.example\b' "$work/unpacked" || true)
[[ -z "$placeholders" ]] || fail "a placeholder address in: $placeholders"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/kazukko/copyright) ||
    fail "the copyright file is not machine-readable"
lintian --fail-on error --allow-root "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"

# Installed as a distribution would.
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
    fail "apt-get install: $(tail -5 "$work/apt.log")"
[[ -x /usr/bin/kazukko ]] || fail "no /usr/bin/kazukko"
touch "$work/installed-at"

# An ordinary user with an empty home.
home="$work/home"
mkdir -p "$home"
chown nobody:nogroup "$home"
start_xvfb
(cd "$home" && exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$home/audio.raw" \
    kazukko >"$work/app.log" 2>&1) &
app_pid=$!
wid=$(window_named 'かずっこ ver\. 1\.0') || true
[[ -n "$wid" ]] || fail "no window: $(cat "$work/app.log")"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 0.5
click_in "$wid" 485 318 # the label 7×8
sleep 1
[[ -s "$home/audio.raw" ]] || fail "the audio output was never opened"
(($(tr -d '\000' <"$home/audio.raw" | wc -c) > 0)) || fail "only silence reached the output"
click_in "$wid" 126 26 # こうかおん　あり
ini="$home/.config/kazukko/kazukko.ini"
for _ in $(seq 20); do [[ -f "$ini" ]] && break; sleep 0.1; done
grep -qx 'effect=1' "$ini" 2>/dev/null || fail "$ini does not hold effect=1: $(cat "$work/app.log")"
[[ "$(stat -c %U "$ini")" == nobody ]] || fail "the setting belongs to $(stat -c %U "$ini")"
written=$(find /usr -newer "$work/installed-at" \( -path '/usr/lib/kazukko*' -o -path '/usr/share/doc/kazukko*' \) 2>/dev/null)
[[ -z "$written" ]] || fail "written under /usr: $written"
[[ ! -e /usr/lib/kazukko/kazukko.ini ]] || fail "a setting beside the installed program"

kill -TERM "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=""
((status == 0)) || fail "the program ended with $status"

# The command line as that user, with no display: the card comes from the
# plugin beside the installed program.
as_nobody() {
    (cd "$home" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 "$@")
}
[[ -f "$home/.local/share/kazukko/progress.sqlite" ]] && fail "a record before けんてい was shown"
as_nobody kazukko --export-csv "$home/answers.csv" 2>"$work/cli.log" ||
    fail "--export-csv: $(cat "$work/cli.log")"
(($(wc -l <"$home/answers.csv") == 1)) || fail "no record yet, yet more than the header"
mkdir -p "$home/.local/share/kazukko"
cp "$root/tests/services/record-1.0.0.sqlite" "$home/.local/share/kazukko/progress.sqlite"
chown -R nobody:nogroup "$home/.local"
chmod u+w "$home/.local/share/kazukko/progress.sqlite"
as_nobody kazukko --card "$home/card.pdf" --child なまえなし 2>"$work/cli.log" ||
    fail "--card: $(cat "$work/cli.log")"
pdftotext "$home/card.pdf" - | grep -q "9のだん" || fail "the installed program's card"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kazukko >/dev/null 2>&1 || fail "purge failed"
installed=0
[[ ! -e /usr/bin/kazukko && ! -e /usr/lib/kazukko ]] || fail "purge left files behind"
echo "1 passed, 0 failed"
