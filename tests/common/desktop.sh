# Shell helpers for tests that drive the real program: a display and a sound
# server of their own, each ended by its PID. Source it after `set -euo pipefail`
# and call `desktop_init WORKDIR` first; `desktop_cleanup` ends what was started.

desktop_pids=()

desktop_init() {
    desktop_work="$1"
    mkdir -p "$desktop_work"
}

desktop_cleanup() {
    local pid _ left
    for pid in "${desktop_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    # Whatever has not ended on SIGTERM within 5 s (a screen reader waiting
    # on a bus that is gone, say) is killed, so that the test itself ends.
    for _ in $(seq 50); do
        left=0
        for pid in "${desktop_pids[@]}"; do
            [[ "$(ps -o stat= -p "$pid" 2>/dev/null)" == [^Z]* ]] && left=1
        done
        ((left)) || break
        sleep 0.1
    done
    for pid in "${desktop_pids[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    desktop_pids=()
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# A display of our own, 1024x768 unless a size is given; -displayfd picks a
# free number. Sets DISPLAY.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -noreset -nolisten tcp \
        3>"$desktop_work/display" 2>"$desktop_work/xvfb.log" &
    desktop_pids+=($!)
    local _
    for _ in $(seq 50); do [[ -s "$desktop_work/display" ]] && break; sleep 0.1; done
    [[ -s "$desktop_work/display" ]] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$desktop_work/display")"
}

# A D-Bus session bus and an accessibility bus of our own, accessibility
# switched on. Sets DBUS_SESSION_BUS_ADDRESS; end_accessibility ends both.
start_accessibility() {
    local bus
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    bus_pid=$(sed -n 2p <<<"$bus")
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$desktop_work/launcher.log" 2>&1 &
    launcher_pid=$!
    desktop_pids+=("$launcher_pid")
    local _
    for _ in $(seq 50); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
            >/dev/null 2>&1 && break
        sleep 0.1
    done
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true >/dev/null || fail "could not switch accessibility on"
}

end_accessibility() {
    # The launcher's own children (the accessibility bus and its registry).
    [[ -n "${launcher_pid:-}" ]] && { pkill -P "$launcher_pid" 2>/dev/null || true; }
    [[ -n "${bus_pid:-}" ]] && { kill "$bus_pid" 2>/dev/null || true; }
    return 0
}

# A PulseAudio daemon with one null sink "kazukko" and a private socket.
# Sets PULSE_SERVER and pulse_pid. It may run as root, so no default script
# is read and it never exits by itself.
start_pulse() {
    local home="$desktop_work/pulse-home"
    mkdir -p "$home/run"
    chmod 700 "$home/run"
    pulse_socket="$desktop_work/pulse.socket"
    rm -f "$pulse_socket"
    HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config" \
        DBUS_SESSION_BUS_ADDRESS=disabled: DISPLAY= \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --disable-shm=yes --log-target=stderr \
        -L "module-null-sink sink_name=kazukko" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$pulse_socket" \
        >>"$desktop_work/pulse.log" 2>&1 &
    pulse_pid=$!
    desktop_pids+=("$pulse_pid")
    export PULSE_SERVER="unix:$pulse_socket"
    local _
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    fail "PulseAudio did not start: $(tail -5 "$desktop_work/pulse.log")"
}

stop_pulse() {
    kill "$pulse_pid" 2>/dev/null || true
    wait "$pulse_pid" 2>/dev/null || true
}

# Records what the sink plays into FILE (raw mono 16-bit) until stop_recording.
start_recording() {
    parecord --device=kazukko.monitor --raw --format=s16le --rate=44100 --channels=1 \
        "$1" 2>>"$desktop_work/parecord.log" &
    record_pid=$!
    desktop_pids+=("$record_pid")
    sleep 0.3 # the stream is connected
}

stop_recording() {
    kill "$record_pid" 2>/dev/null || true
    wait "$record_pid" 2>/dev/null || true
}

# The loudest sample of a raw recording, 0 to 1.
peak_of() {
    [[ -s "$1" ]] || { echo 0; return; }
    sox -t raw -r 44100 -e signed-integer -b 16 -c 1 "$1" -n stat 2>&1 |
        awk '/^Maximum amplitude/ { print $3 }'
}

# True when the recording holds more than silence.
heard() {
    awk -v p="$(peak_of "$1")" 'BEGIN { exit !(p > 0.05) }'
}

# The window titled exactly TITLE, waiting up to SECONDS for it.
window_named() {
    timeout "${2:-20}" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# Clicks at X Y of window WID, in the window's coordinates.
click_in() {
    local wid="$1" x="$2" y="$3" X Y WINDOW SCREEN WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    # No --sync: it waits for motion, and the pointer may already be there.
    xdotool mousemove $((X + x)) $((Y + y))
    sleep 0.1
    xdotool click 1
    sleep 0.3
}
