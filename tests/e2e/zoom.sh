#!/usr/bin/env bash
# Zoom in place on a real desktop: one wide display split into two monitors
# (a 1366x768 laptop and a 1920x1080 projector beside it), a window manager
# (openbox), the accessibility bus and SDL's disk audio. zoom.py does the
# checks through the window system and AT-SPI; every process this starts is
# ended by its PID. Usage: zoom.sh APP_DIR SCREENSHOT_DIR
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
cp "$app_dir"/kazukko "$app_dir"/kazukko-reports.so "$app_dir"/*.wav "$work/app/"

start_xvfb 3286x1080
xrandr --setmonitor LAPTOP 1366/300x768/200+0+0 screen >/dev/null
xrandr --setmonitor PROJECTOR 1920/500x1080/300+1366+0 none >/dev/null
openbox >"$work/openbox.log" 2>&1 &
desktop_pids+=($!)
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
start_accessibility

start_program() {
    (cd "$work/app" && exec env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb \
        XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
        ./kazukko >>"$work/app.log" 2>&1) &
    app_pid=$!
}

# Runs a phase of zoom.py against the program, which then ends with Ctrl+Q.
phase() {
    /usr/bin/python3 "$here/zoom.py" "$1" "$work" "$shots" ||
        fail "zoom checks ($1) failed; the program said: $(tail -5 "$work/app.log")"
    for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app_pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    ((status == 0)) || fail "the program ended with $status: $(tail -5 "$work/app.log")"
}

start_program
phase inplace
start_program
phase kept
echo "1 passed, 0 failed"
