#!/usr/bin/env bash
# Starts かずっこ from a copy of its folder on Xvfb, clicks a fact and hears
# it reach the audio output, plays a whole 段 from its column header, passes
# a けんてい round and sees its stamp, photographs the pages, and leaves
# through the Exit button. Usage: e2e.sh APP_DIR SCREENSHOT_DIR
set -euo pipefail
app_dir="$1"
shots="$2"
work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
    set +e # end everything, whatever is already gone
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
mkdir -p "$work/data"
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk XDG_DATA_HOME="$work/data" \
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

# A click on the column header ３ plays the 段's nine voices, one after the
# other: the sound lasts as long as the nine files together.
from=$(stat -c %s "$work/audio.raw")
click 233 125
expected=$(for j in 1 2 3 4 5 6 7 8 9; do soxi -D "#3_$j.wav"; done | awk '{ s += $1 } END { print s }')
sleep "$(awk -v s="$expected" 'BEGIN { print s + 2 }')"
sounding=$(/usr/bin/python3 - "$work/audio.raw" "$from" <<'PY'
import array, sys
data = open(sys.argv[1], "rb").read()[int(sys.argv[2]) // 4 * 4:]
samples = array.array("h", data)[::2]  # left channel of 16-bit stereo, 44.1 kHz
loud = [k for k, v in enumerate(samples) if abs(v) > 300]
print(0 if not loud else (loud[-1] - loud[0]) / 44100)
PY
)
awk -v got="$sounding" -v want="$expected" 'BEGIN { exit !(got >= 0.9 * want) }' ||
    fail "the 段 sounded for ${sounding} s, the nine voices last ${expected} s"
import -window root "$shots/page1-listening.png"

click 95 65    # れんしゅう
click 485 314  # the button 7×8
import -window root "$shots/page2-practice.png"
click 165 65   # もんだい
import -window root "$shots/page3-quiz.png"

# けんてい: the 1のだん あがり, typed answer by answer, earns its stamp.
red_in_dan1() { # share of stamp-red pixels on the 1のだん button
    convert "$1" -crop 134x68+9+121 +repage -fuzz 12% -fill black +opaque '#D02020' \
        -fill white -opaque '#D02020' -format '%[fx:mean]' info:
}
click 235 65   # けんてい
sleep 0.5
import -window root "$shots/page4-kentei-before.png"
before=$(red_in_dan1 "$shots/page4-kentei-before.png")
click 76 155   # 1のだん
for n in 1 2 3 4 5 6 7 8 9; do
    xdotool type --delay 80 "$n"
    xdotool key Return
    sleep 0.3
done
sleep 1
import -window root "$shots/page4-kentei-passed.png"
xdotool key Return # もどる
sleep 0.5
import -window root "$shots/page4-kentei.png"
after=$(red_in_dan1 "$shots/page4-kentei.png")
awk -v b="$before" -v a="$after" 'BEGIN { exit !(b < 0.005 && a > 0.03) }' ||
    fail "no stamp on 1のだん after a passed round (red share $before → $after)"
rows=$(/usr/bin/python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("select count(*) from answers where right = 1").fetchone()[0])' \
    "$work/data/kazukko/progress.sqlite")
((rows == 9)) || fail "the record holds $rows right answers, not 9"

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
