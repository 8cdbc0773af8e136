#!/usr/bin/env bash
# Without a Japanese font the program says on stderr which package to install,
# and still starts; with the fonts it says nothing of the kind.
# Usage: nofonts.sh APP_DIR
set -euo pipefail
app_dir="$1"
work="$(mktemp -d)"
app_pid=""
cleanup() { set +e; [[ -n "$app_pid" ]] && kill -9 "$app_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/app" "$work/fonts"
cp "$app_dir/kazukko" "$work/app/"

# A font set with only a Latin font in it.
latin=$(fc-match -f '%{file}' 'DejaVu Sans:lang=en')
[[ -f "$latin" ]] || fail "no Latin font to keep"
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><file>$latin</file><cachedir>$work/cache</cachedir></fontconfig>
CONF

run() { # run NAME [ENV...]: starts the program, waits for its window, ends it with SIGTERM
    local name="$1"
    shift
    (cd "$work/app" && exec env "$@" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
        ./kazukko >"$work/$name.out" 2>"$work/$name.err") &
    app_pid=$!
    sleep 2
    kill -0 "$app_pid" 2>/dev/null || fail "$name: the program did not keep running: $(cat "$work/$name.err")"
    kill -TERM "$app_pid"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    ((status == 0)) || fail "$name: exit code $status"
}

run without FONTCONFIG_FILE="$work/fonts.conf"
grep -q "install the package fonts-ipafont" "$work/without.err" ||
    fail "no word about the missing fonts: $(cat "$work/without.err")"
run with
grep -q "fonts-ipafont" "$work/with.err" && fail "a warning although the fonts are there"
echo "1 passed, 0 failed"
