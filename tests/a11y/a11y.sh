#!/usr/bin/env bash
# A screen reader's test of the real program: a D-Bus session bus and an
# AT-SPI bus of its own, accessibility switched on, the program on Xvfb, and
# client.py working through AT-SPI and the keyboard alone. Every process it
# starts is ended by its PID. Usage: a11y.sh APP_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
app_dir="$1"
work="$(mktemp -d)"
source "$here/../common/desktop.sh"
app_pid=""
cleanup() {
    set +e # end everything, whatever is already gone
    [[ -n "$app_pid" ]] && kill -9 "$app_pid" 2>/dev/null
    end_accessibility
    desktop_cleanup
    rm -rf "$work"
}
trap cleanup EXIT
desktop_init "$work"
mkdir -p "$work/app"
cp "$app_dir"/kazukko "$app_dir"/*.wav "$work/app/"
cp -r "$app_dir/help" "$work/app/"
start_xvfb

start_accessibility

# A browser that notes what it is asked to open, and nothing else of the
# machine's own applications.
xdg="$work/xdg"
mkdir -p "$xdg/data/applications" "$xdg/data-dirs" "$xdg/config"
ln -s /usr/share/mime "$xdg/data-dirs/mime"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$work/opened.txt" >"$work/browser"
chmod +x "$work/browser"
printf '[Desktop Entry]\nType=Application\nName=Browser\nExec=%s %%u\nMimeType=text/html;\n' \
    "$work/browser" >"$xdg/data/applications/browser.desktop"
printf '[Default Applications]\ntext/html=browser.desktop\n' >"$xdg/config/mimeapps.list"

(cd "$work/app" && exec env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
    XDG_DATA_HOME="$xdg/data" XDG_DATA_DIRS="$xdg/data-dirs" XDG_CONFIG_HOME="$xdg/config" \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
    ./kazukko >"$work/app.log" 2>&1) &
app_pid=$!
window_named 'かずっこ ver\. 1\.0' >/dev/null || fail "no main window"

/usr/bin/python3 "$here/client.py" "$work/app" "$work/audio.raw" "$work/opened.txt" ||
    fail "the screen reader's checks failed; the program said: $(tail -5 "$work/app.log")"

# The client ended with Ctrl+Q.
for _ in $(seq 30); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
status=0
wait "$app_pid" || status=$?
app_pid=""
((status == 0)) || fail "the program ended with $status"
