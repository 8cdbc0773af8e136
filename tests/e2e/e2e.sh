#!/usr/bin/env bash
# Starts かずっこ from a copy of its folder on Xvfb, clicks a fact and hears
# it reach the audio output, photographs the three pages, and leaves through
# the Exit button. Usage: e2e.sh APP_DIR SCREENSHOT_DIR
set -euo pipefail
app_dir="$1"
shots="$2"
work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$shots" "$work/app"
cp "$app_dir"/kazukko "$app_dir"/*.wav "$work/app/"

# A display of our own; -displayfd picks a free number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

cd "$work/app"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$work/audio.raw" ./kazukko >"$work/app.log" 2>&1 &
app_pid=$!

wid=$(timeout 20 xdotool search --sync --name '^かずっこ ver\. 1\.0$' | head -n 1) ||
    fail "no window titled かずっこ ver. 1.0"
geometry=$(xdotool getwindowgeometry "$wid")
grep -q "Geometry: 664x405" <<<"$geometry" || fail "window geometry: $geometry"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X and Y of the window
xdotool windowfocus --sync "$wid" || true
sleep 0.5

click() { # click X Y, in the window's coordinates
    xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
    sleep 0.4
}

import -window root "$shots/page1-table.png"

# The label 7×8 (column 7, row 8) speaks: some sample reaches the output.
click 485 318
sleep 1
[[ -s "$work/audio.raw" ]] || fail "the audio output was never opened"
nonzero=$(tr -d '\000' <"$work/audio.raw" | wc -c)
((nonzero > 0)) || fail "only silence reached the audio output"

click 95 65    # れんしゅう
click 485 314  # the button 7×8
import -window root "$shots/page2-practice.png"
click 165 65   # もんだい
import -window root "$shots/page3-quiz.png"

# The About box opens over the window; Enter closes it.
click 295 26
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^バージョン情報$' | head -n 1) ||
    fail "the About box did not open"
import -window root "$shots/about.png"
xdotool windowfocus --sync "$about" || true
xdotool key Return
sleep 0.5
xdotool search --onlyvisible --name '^バージョン情報$' >/dev/null && fail "Enter did not close the About box"

click 42 26    # Exit
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after Exit"
status=0
wait "$app_pid" || status=$?
app_pid=""
((status == 0)) || fail "the program exited with $status: $(cat "$work/app.log")"
echo "1 passed, 0 failed"
