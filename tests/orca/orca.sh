#!/usr/bin/env bash
# The real screen reader against the real program: Orca in Japanese, with its
# default settings (punctuation "most"), on a display, a window manager and
# buses of its own, speaking through speech-dispatcher into a silent ALSA
# device. Every line Orca speaks is logged, and so is what speech-dispatcher
# hands to the synthesizer once its symbol table has turned punctuation
# into words. driver.py works every page and the grown-ups' view by
# keyboard and reads both. Then, with a PostgreSQL server of its own, the
# same program at a teacher's seat: the teacher's view of the class.
# Every process it starts is ended by its PID. Usage: orca.sh APP_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
app_dir="$1"
work="$(mktemp -d)"
source "$here/../common/desktop.sh"
source "$here/../common/pg.sh"
app_pid=""
cleanup() {
    # Everything is ended whatever fails here: a process already gone makes
    # kill and pkill fail, and errexit would leave the rest running (and
    # CTest waiting on their output until its timeout).
    set +e
    [[ -n "$app_pid" ]] && kill -9 "$app_pid" 2>/dev/null
    [[ -n "${orca_pid:-}" ]] && kill "$orca_pid" 2>/dev/null
    [[ -n "${speechd_pid:-}" ]] && kill "$speechd_pid" 2>/dev/null
    # speech-dispatcher's output modules
    [[ -n "${speechd_pid:-}" ]] && pkill -P "$speechd_pid" 2>/dev/null
    end_accessibility
    pg_cleanup
    desktop_cleanup
    # KEEP_ORCA_LOG=FILE keeps what Orca said.
    [[ -n "${KEEP_ORCA_LOG:-}" ]] && cp "$work/speech.log" "$KEEP_ORCA_LOG" 2>/dev/null &&
        cp "$work/speech-dispatcher.log" "$KEEP_ORCA_LOG.speechd" 2>/dev/null &&
        cp "$work/app.log" "$KEEP_ORCA_LOG.app" 2>/dev/null
    rm -rf "$work"
    return 0
}
trap cleanup EXIT
desktop_init "$work"
mkdir -p "$work/app" "$work/home"
cp "$app_dir"/kazukko "$app_dir"/kazukko-reports.so "$app_dir"/*.wav "$work/app/"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Japanese, from a locale of our own: no root and no change to the machine.
mkdir -p "$work/locale"
localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" 2>/dev/null ||
    [[ -d "$work/locale/ja_JP.UTF-8" ]] || fail "could not make the ja_JP.UTF-8 locale"
export LOCPATH="$work/locale" LANG=ja_JP.UTF-8 LANGUAGE=ja

start_xvfb 1024x768
openbox >"$work/openbox.log" 2>&1 &
desktop_pids+=($!)
start_accessibility
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>/dev/null || true

# speech-dispatcher into ALSA's null device; a sound server with no card
# would hold Orca up.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
mkdir -p "$work/speechd"
cp -r /etc/speech-dispatcher/. "$work/speechd/"
cat >>"$work/speechd/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ja"
CONF
export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock"
# Level 5 logs each text as the symbol table leaves it for the synthesizer.
speech-dispatcher -s -t 0 -C "$work/speechd" -c unix_socket -S "$work/speechd.sock" \
    -L "$work" -l 5 -P "$work/speechd.pid" >"$work/speechd.log" 2>&1 &
speechd_pid=$!
for _ in $(seq 50); do [[ -S "$work/speechd.sock" ]] && break; sleep 0.1; done
[[ -S "$work/speechd.sock" ]] || fail "speech-dispatcher did not start: $(tail -3 "$work/speechd.log")"

# A desktop that starts a screen reader says so on the accessibility bus.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    variant:boolean:true >/dev/null || fail "could not say that a screen reader runs"

# Orca with settings of its own: speech on, braille off, and punctuation at
# Orca's default level, as a desktop has it.
mkdir -p "$work/orca"
cat >"$work/orca/user-settings.conf" <<'JSON'
{"general": {"enableSpeech": true, "enableBraille": false, "enableBrailleMonitor": false,
 "speechServerFactory": "orca.speechdispatcherfactory", "enableTutorialMessages": false,
 "enableMnemonicSpeaking": false, "speechVerbosityLevel": 1,
 "onlySpeakDisplayedText": false, "enableSound": false},
 "pronunciations": {}, "keybindings": {}, "profiles": {"default": {"profile": ["Default", "default"]}}}
JSON
: >"$work/speech.log"
/usr/bin/python3 "$here/orca-logged.py" "$work/speech.log" -u "$work/orca" >"$work/orca.log" 2>&1 &
orca_pid=$!
desktop_pids+=("$orca_pid")
for _ in $(seq 100); do
    grep -q "SPEECH OUTPUT" "$work/speech.log" 2>/dev/null && break
    sleep 0.1
done

drive() { # drive [teacher]: the program started, worked by driver.py, ended by Ctrl+Q
    (cd "$work/app" && exec env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
        ./kazukko >"$work/app.log" 2>&1) &
    app_pid=$!
    window_named 'かずっこ ver\. 1\.0' >/dev/null || fail "no main window"

    # Bounded, so that what went wrong is told and everything is still ended.
    timeout 330 /usr/bin/python3 "$here/driver.py" "$work/speech.log" "$work/app" "$work/audio.raw" \
        "$work/app.log" "$work/speech-dispatcher.log" "$@" ||
        fail "what Orca said was not right; the program said: $(grep -v CRITICAL "$work/app.log" | tail -5)
Orca said: $(tail -5 "$work/orca.log")"

    for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app_pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    ((status == 0)) || fail "the program ended with $status"
}
drive

# A teacher's seat: a class of two on a server of the test's own, たろう
# with the stamp of the 1の段 going up and はなこ with 7×8 wrong.
if ! pg_available; then
    echo "SKIP the teacher's view: postgresql is not installed (apt install postgresql)"
    exit 0
fi
pg_init "$work/pg"
class_ini "$work/owner" "$work/pg" admin
owner() { XDG_CONFIG_HOME="$work/owner" "$work/app/kazukko" "$@"; }
owner --class-setup >/dev/null || fail "--class-setup"
printf 'たろう\nはなこ\n' >"$work/names.txt"
owner --class-pupils "$work/names.txt" >/dev/null || fail "--class-pupils"
admin_sql "CREATE ROLE sensei LOGIN PASSWORD 'sensei-pw'; GRANT kazukko_teacher TO sensei"
admin_sql "INSERT INTO answers (id, pupil, round, round_started, at, i, j, mode, right_answer, seconds)
    SELECT gen_random_uuid(), p.id, 'r-' || p.name, t.ms, t.ms + j * 2000,
           CASE p.name WHEN 'たろう' THEN 1 ELSE 7 END, CASE p.name WHEN 'たろう' THEN j ELSE 8 END,
           'agari', p.name = 'たろう', 1.5
    FROM pupils p, generate_series(1, 9) j, (SELECT (extract(epoch FROM now()) * 1000)::bigint AS ms) t
    WHERE p.name = 'たろう' OR j = 1"
printf '127.0.0.1:%s:kazukko:sensei:sensei-pw\n' "$port" >"$work/pgpass"
chmod 600 "$work/pgpass"
export PGPASSFILE="$work/pgpass"
class_ini "$XDG_CONFIG_HOME" 127.0.0.1 sensei
: >"$work/speech.log"
drive teacher
