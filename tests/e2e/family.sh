#!/usr/bin/env bash
# Two children on one computer, on the real program: the first child named,
# keeping his round; each passes a round of their own and sees only their
# own stamps; the program is killed with
# SIGKILL half-way through a round and started again, and every answer given
# before the kill is in the record; the last child chosen is chosen again.
# Usage: family.sh APP_DIR SCREENSHOT_DIR
set -euo pipefail
app_dir="$1"
shots="$2"
work="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/../common/desktop.sh"
desktop_init "$work"
app_pid=""
cleanup() {
    set +e # end everything, whatever is already gone
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
    desktop_cleanup
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$shots" "$work/app" "$work/data"
cp "$app_dir"/kazukko "$app_dir"/kazukko-reports.so "$app_dir"/*.wav "$work/app/"
start_xvfb
export XDG_DATA_HOME="$work/data"

start_app() {
    (cd "$work/app" && exec env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
        ./kazukko >>"$work/app.log" 2>&1) &
    app_pid=$!
    wid=$(timeout 20 xdotool search --sync --name '^かずっこ ver\. 1\.0$' | head -n 1) ||
        fail "no window"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool windowfocus --sync "$wid" || true
    sleep 0.5
    click 235 65 # けんてい
    sleep 0.5
}
shot_prefix=family
source "$(dirname "${BASH_SOURCE[0]}")/kentei.sh"
rows_of() { # rows_of NAME: that child's answers in the record, read from the CSV
    env -u DISPLAY "$work/app/kazukko" --export-csv - --child "$1" | tail -n +2 | wc -l
}

start_app
# A family's program never loads what a class needs.
if grep -E 'libpq\.so|libqsqlpsql' "/proc/$app_pid/maps" >/dev/null; then
    fail "the PostgreSQL driver is loaded without a class"
fi
# The first child: nobody is named yet.
play 1
back
[[ "$(stamps first)" == "1" ]] || fail "the first child's stamps: $(stamps first)"

# The first name given is the first child's: his answers and stamp stay his.
click 260 357 # こうたい
xdotool type --delay 60 "Taro"
xdotool key Return
sleep 0.5
[[ "$(stamps taro)" == "1" ]] || fail "the first child, named, lost his stamp: $(stamps taro)"
(($(rows_of Taro) == 9)) || fail "the named child's answers: $(rows_of Taro)"

# A second child, added by name: her turn, and none of his stamps.
click 260 357 # こうたい
xdotool type --delay 60 "Hana"
xdotool key Return
sleep 0.5
[[ "$(stamps hana-new)" == "" ]] || fail "the new child sees stamps: $(stamps hana-new)"
play 2
back
[[ "$(stamps hana)" == "2" ]] || fail "Hana's stamps: $(stamps hana)"

# Half-way through her 3の段, the program is killed outright.
play 3 4
kill_hard
(($(rows_of Hana) == 13)) || fail "after the kill the record holds $(rows_of Hana) of Hana's 13 answers"
(($(rows_of Taro) == 9)) || fail "the first child's answers: $(rows_of Taro)"

# Started again: Hana was chosen last and is chosen again, her stamp kept.
start_app
[[ "$(stamps hana-again)" == "2" ]] || fail "after the restart: $(stamps hana-again)"
click 260 357 # こうたい: the list of two
click 110 139 # the first child
sleep 0.3
[[ "$(stamps first-again)" == "1" ]] || fail "the first child after the restart: $(stamps first-again)"

click 42 26 # Exit
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app_pid" || status=$?
app_pid=""
((status == 0)) || fail "the program exited with $status: $(cat "$work/app.log")"
echo "1 passed, 0 failed"
