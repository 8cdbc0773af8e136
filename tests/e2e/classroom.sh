#!/usr/bin/env bash
# A class on one PostgreSQL, on the real program: two seats (two homes)
# and a server of the test's own. たろう answers at seat A; the server is
# stopped half-way through a round and seat A is killed with SIGKILL while
# its outbox holds answers; the server comes back, seat A starts again and
# sends them. The server then holds every answer once, and seat B shows
# たろう the stamps he earned at seat A; はなこ answers at seat B and finds
# her stamp at seat A.
# Usage: classroom.sh APP_DIR SCREENSHOT_DIR
set -euo pipefail
app_dir="$1"
shots="$2"
work="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/../common/desktop.sh"
desktop_init "$work"
source "$(dirname "${BASH_SOURCE[0]}")/../common/pg.sh"
app_pid=""
cleanup() {
    set +e
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
    pg_cleanup
    desktop_cleanup
    rm -rf "$work"
}
trap cleanup EXIT

if ! pg_available; then
    echo "SKIP: postgresql is not installed (apt install postgresql)"
    exit 77
fi
pg_init "$work/pg"
admin_sql "CREATE ROLE seat LOGIN PASSWORD 'seat-pw'"
printf '127.0.0.1:%s:kazukko:seat:seat-pw\n' "$port" >"$work/pgpass"
chmod 600 "$work/pgpass"
export PGPASSFILE="$work/pgpass"

mkdir -p "$shots" "$work/app"
cp "$app_dir"/kazukko "$app_dir"/kazukko-reports.so "$app_dir"/*.wav "$work/app/"
# The owner sets the class up and gives it its roster.
class_ini "$work/owner/config" "$work/pg" admin
owner() { XDG_CONFIG_HOME="$work/owner/config" "$work/app/kazukko" "$@"; }
owner --class-setup >/dev/null || fail "--class-setup"
admin_sql "GRANT kazukko_seat TO seat"
printf 'なまえ\nたろう\nはなこ\n' >"$work/names.csv"
owner --class-pupils "$work/names.csv" >/dev/null || fail "--class-pupils"
class_ini "$work/a/config" 127.0.0.1 seat
class_ini "$work/b/config" 127.0.0.1 seat

start_xvfb
start_seat() { # start_seat A|B
    local home="$work/${1,,}"
    (cd "$work/app" && exec env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
        XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        ./kazukko >>"$work/seat-$1.log" 2>&1) &
    app_pid=$!
    wid=$(timeout 20 xdotool search --sync --name '^かずっこ ver\. 1\.0$' | head -n 1) ||
        fail "no window at seat $1"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool windowfocus --sync "$wid" || true
    sleep 0.5
    click 235 65 # けんてい
    sleep 1.5    # the roster arrives
}
end_seat() {
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}
shot_prefix=classroom
source "$(dirname "${BASH_SOURCE[0]}")/kentei.sh"
choose_taro() {
    click 260 357 # こうたい: the roster
    click 110 139 # its first name
    sleep 0.5
}
on_server() { admin_sql "SELECT count(*) || ' ' || count(DISTINCT id) FROM answers"; }

# Seat A: たろう passes the 1の段; the answers reach the server.
start_seat A
grep -E 'libqsqlpsql' "/proc/$app_pid/maps" >/dev/null || fail "a seat without the PostgreSQL driver"
choose_taro
play 1
back
for _ in $(seq 50); do [[ "$(on_server)" == "9 9" ]] && break; sleep 0.2; done
[[ "$(on_server)" == "9 9" ]] || fail "after the 1の段 the server holds $(on_server)"

# The server stops half-way through the 2の段; the round goes on.
play 2 4
pg_stop
for j in 5 6 7 8 9; do
    xdotool type --delay 60 "$((2 * j))"
    xdotool key Return
    sleep 0.35
done
back
[[ "$(stamps a-offline)" == "1 2" ]] || fail "seat A without its server: $(stamps a-offline)"
import -window root "$shots/classroom-a-offline-line.png"
# Three more answers wait in the outbox when the seat is killed outright.
play 3 3
kill_hard

# The server is back; seat A, started again, sends what it kept.
pg_start
start_seat A
for _ in $(seq 100); do [[ "$(on_server)" == "21 21" ]] && break; sleep 0.2; done
[[ "$(on_server)" == "21 21" ]] || fail "after the restart the server holds $(on_server), not 21 once each"
end_seat

# Seat B: たろう finds his stamps from seat A; はなこ answers here.
start_seat B
choose_taro
sleep 1
[[ "$(stamps b)" == "1 2" ]] || fail "seat B shows $(stamps b) for たろう"
click 260 357 # こうたい
click 316 139 # the roster's second name
sleep 0.5
[[ "$(stamps b-hanako)" == "" ]] || fail "はなこ starts with $(stamps b-hanako)"
play 3
back
for _ in $(seq 50); do [[ "$(on_server)" == "30 30" ]] && break; sleep 0.2; done
[[ "$(stamps b-hanako-3)" == "3" ]] || fail "はなこ at seat B: $(stamps b-hanako-3)"
end_seat

# Back at seat A, はなこ has her stamp from seat B.
start_seat A
click 260 357
click 316 139
sleep 1
[[ "$(stamps a-hanako)" == "3" ]] || fail "seat A shows $(stamps a-hanako) for はなこ"
end_seat
[[ "$(on_server)" == "30 30" ]] || fail "at the end the server holds $(on_server), not 30 once each"
echo "1 passed, 0 failed"
