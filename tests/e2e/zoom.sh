#!/usr/bin/env bash
# Zoom on real displays of 1920x1080 and 1280x800: the program starts again in
# place at each step, the window follows, the quiz sheet stays, a click lands
# where it is drawn, and the size is kept for the next start. zoom.py does
# the checks through the window system and AT-SPI. Every process it starts
# is ended by its PID. Usage: zoom.sh APP_DIR SCREENSHOT_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
app_dir="$1"
shots="$2"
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
mkdir -p "$work/app" "$shots"
cp "$app_dir"/kazukko "$app_dir"/*.wav "$work/app/"

start_program() {
    (cd "$work/app" && exec env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb \
        XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
        ./kazukko >>"$work/app.log" 2>&1) &
    app_pid=$!
}

# Runs a phase of zoom.py against the program, which then ends with Ctrl+Q.
phase() {
    /usr/bin/python3 "$here/zoom.py" "$1" "$work/app" "$work/audio.raw" "$shots" ||
        fail "zoom checks ($1) failed; the program said: $(tail -5 "$work/app.log")"
    for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app_pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    ((status == 0)) || fail "the program ended with $status: $(tail -5 "$work/app.log")"
}

start_screen() {
    end_accessibility
    desktop_cleanup
    start_xvfb "$1"
    start_accessibility
}

start_screen 1920x1080
start_program
phase big
start_program
phase kept

start_screen 1280x800
start_program
phase small
grep -q "could not start again" "$work/app.log" && fail "a restart failed: $(cat "$work/app.log")"
echo "1 passed, 0 failed"
