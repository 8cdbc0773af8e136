#!/usr/bin/env bash
# The real program against a real PulseAudio server on a null sink: a voice is
# heard, the program ends on SIGTERM, SIGINT and SIGHUP after a sound, sound
# comes back after the server restarts, and a server gone for good shows the
# sound error while the program runs on. Usage: realsound.sh APP_DIR
set -euo pipefail
app_dir="$1"
work="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/../common/desktop.sh"
app_pid=""
cleanup() {
    set +e # end everything, whatever is already gone
    [[ -n "$app_pid" ]] && kill -9 "$app_pid" 2>/dev/null
    desktop_cleanup
    rm -rf "$work"
}
trap cleanup EXIT
desktop_init "$work"

mkdir -p "$work/app"
cp "$app_dir"/kazukko "$app_dir"/*.wav "$work/app/"
start_xvfb
start_pulse

passed=0
start_app() {
    (cd "$work/app" && exec env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
        SDL_AUDIODRIVER=pulseaudio ./kazukko >"$work/app.log" 2>&1) &
    app_pid=$!
    wid=$(window_named 'かずっこ ver\. 1\.0') || fail "no main window"
    [[ -n "$wid" ]] || fail "no main window"
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    sleep 0.3
}

# Clicks the label 7×8 and reports whether the sink played it.
click_voice_heard() {
    local file="$work/rec-$RANDOM.raw"
    start_recording "$file"
    click_in "$wid" 485 318
    sleep 1.2
    stop_recording
    heard "$file"
}

# Waits up to 2 s for the program to end; fails unless it ends with code 0.
expect_exit_zero() {
    local what="$1" _ status=0
    for _ in $(seq 20); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app_pid" 2>/dev/null && fail "$what: still running after 2 s"
    wait "$app_pid" || status=$?
    app_pid=""
    ((status == 0)) || fail "$what: exit code $status: $(cat "$work/app.log")"
}

# A voice reaches the server.
start_app
click_voice_heard || fail "the voice did not reach the sound server"
passed=$((passed + 1))

# Each ending signal, sent after a sound has played, ends the program cleanly.
for signal in TERM INT HUP; do
    [[ -n "$app_pid" ]] || { start_app; click_voice_heard || fail "no voice before SIG$signal"; }
    kill -s "$signal" "$app_pid"
    expect_exit_zero "SIG$signal after a sound"
    passed=$((passed + 1))
done

# The server restarts between two clicks: the second click is heard.
start_app
click_voice_heard || fail "no voice before the restart"
stop_pulse
sleep 0.5
start_pulse
click_voice_heard || fail "no voice after the sound server restarted"
passed=$((passed + 1))

# The server goes for good: the next click shows the sound error, and the
# program still answers (the box closes, the Exit button ends it).
stop_pulse
sleep 0.5
click_in "$wid" 485 318
box=$(window_named 'かずっこ' 10) || true
[[ -n "$box" ]] || fail "no error box when the sound server is gone"
import -window root "$work/error.png" 2>/dev/null || true
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
sleep 0.5
[[ -z "$(xdotool search --onlyvisible --name '^かずっこ$' 2>/dev/null)" ]] ||
    fail "the error box did not close"
click_in "$wid" 42 26 # Exit
expect_exit_zero "Exit after the sound error"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
