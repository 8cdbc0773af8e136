#!/usr/bin/env bash
# A headless weston of our own, on a socket of its own, and the Wayland test
# in it; the protocol the test speaks is logged and read afterwards: one
# window, made once, with the program's app id. weston is ended by its PID.
# Usage: wayland.sh TEST_BINARY
set -euo pipefail
test_binary="$1"
work="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/../common/desktop.sh"
cleanup() {
    set +e # end everything, whatever is already gone
    desktop_cleanup
    rm -rf "$work"
}
trap cleanup EXIT
desktop_init "$work"
mkdir -p "$work/run"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
weston --backend=headless-backend.so --use-pixman --socket=kazukko-test --width=1920 \
    --height=1080 --idle-time=0 >"$work/weston.log" 2>&1 &
desktop_pids+=($!)
for _ in $(seq 100); do [[ -S "$work/run/kazukko-test" ]] && break; sleep 0.05; done
[[ -S "$work/run/kazukko-test" ]] || fail "weston did not start: $(tail -5 "$work/weston.log")"
sleep 0.5 # its shell client, which places windows and draws the panel

status=0
env -u DISPLAY -u QT_QPA_PLATFORM QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=kazukko-test \
    WAYLAND_DEBUG=client SDL_AUDIODRIVER=dummy QTEST_DISABLE_STACK_DUMP=1 \
    "$test_binary" 2>"$work/protocol.log" || status=$?
grep -v '^\[' "$work/protocol.log" >&2 || true
((status == 0)) || fail "the Wayland test failed"

toplevels=$(grep -c 'get_toplevel' "$work/protocol.log" || true)
[[ "$toplevels" == 1 ]] || fail "$toplevels windows were made, not one"
grep -q 'set_app_id("kazukko")' "$work/protocol.log" || fail "no app id kazukko"
echo "ok: one window, made once, app id kazukko"
