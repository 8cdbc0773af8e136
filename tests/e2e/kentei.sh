# The けんてい page driven by mouse and keys, as the end-to-end tests of it do.
# Needs X and Y (the window's corner, from xdotool getwindowgeometry --shell),
# $shots, and $shot_prefix for the screenshots' names.
click() { # click X Y, in the window's coordinates
    xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
    sleep 0.4
}
# The share of stamp-red pixels on the button of 段 1, 2 or 3.
red_on() { # red_on SHOT DAN
    convert "$1" -crop "134x68+$((X + 9 + ($2 - 1) * 140))+$((Y + 121))" +repage -fuzz 12% \
        -fill black +opaque '#D02020' -fill white -opaque '#D02020' -format '%[fx:mean]' info:
}
stamps() { # stamps NAME: "1 2" for the 段 whose button shows a stamp
    local shot="$shots/$shot_prefix-$1.png" dan out=()
    import -window root "$shot"
    for dan in 1 2 3; do
        awk -v r="$(red_on "$shot" "$dan")" 'BEGIN { exit !(r > 0.03) }' && out+=("$dan")
    done
    echo "${out[*]:-}"
}
back() { # もどる, once the last answer's voice has ended and the round with it
    sleep 2.5
    click 334 346
    sleep 0.3
}
play() { # play DAN [ANSWERS]: the round of 段 DAN in あがり, every answer right
    local dan="$1" count="${2:-9}" j
    click $((76 + (dan - 1) * 140)) 155
    sleep 0.5
    for ((j = 1; j <= count; j++)); do
        xdotool type --delay 60 "$((dan * j))"
        xdotool key Return
        sleep 0.35
    done
}
kill_hard() { # the program killed outright, as a power cut or a crash would
    sleep 0.5
    kill -9 "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}
