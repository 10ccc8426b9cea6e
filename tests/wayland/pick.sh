#!/usr/bin/env bash
# Picking on a Wayland desktop: a click on the swatch freezes the screen through the
# desktop portal; the pick is made in the frozen view. Two terminals side by side in
# known colours meet at device pixel 960 at every scale; each pick must give the
# screenshot's pixel under the pointer's hot spot, in the middle of a colour and on
# either side of the edge, at output scales 1, 2 and 1.5, and on two outputs. Also: the arrow keys move the
# pick by one pixel, Esc and the right button give up and keep the colour from before.
#   pick.sh <tintora> <wl_pointer>
source "$(dirname "$0")/session.sh"

start_desktop 1
output HEADLESS-1 1 0 0
colour_window left ff8000
colour_window right 0080ff
start_pointer

# device <logical> <scale>: the device pixel under a logical position.
device() { awk -v p="$1" -v s="$2" 'BEGIN { printf "%d", int(p * s + 0.0001) }'; }

# pick <x> <y> <keys...>: a frozen pick at that logical position, the keys pressed
# (wtype) before the left click; sets picked_x, picked_y to the device pixel aimed at.
pick() {
    local x=$1 y=$2
    shift 2
    click_main $swatch_x $swatch_y
    wait_frozen
    pointer move "$x" "$y"
    picked_x=$(device "$x" "$scale")
    picked_y=$(device "$y" "$scale")
    local key
    for key in "$@"; do
        wtype -k "$key"
        case $key in
        Right) picked_x=$((picked_x + 1)) ;;
        Left) picked_x=$((picked_x - 1)) ;;
        esac
    done
    sleep 0.2
    pointer click left
    wait_for '[ "$(frozen_views)" -eq 0 ]' "the frozen view did not close after the click"
}

# expect_pick <#RRGGBB>: the current colour (through 复制 and the clipboard) is that
# colour, and the screen's pixel where the pick aimed.
expect_pick() {
    local on_screen
    on_screen=$(shot_colour "$picked_x" "$picked_y")
    [ "$on_screen" = "$1" ] || fail "scale $scale: device pixel $picked_x,$picked_y is $on_screen on screen, not $1"
    click_main $copy_web_x $copy_web_y
    expect_clipboard "$1"
}

# The colour is still the one from before a pick given up.
expect_current() {
    click_main $copy_web_x $copy_web_y
    expect_clipboard "$1"
}

for scale in ${TINTORA_WL_SCALES:-1 2 1.5}; do
    echo "scale $scale"
    output HEADLESS-1 "$scale" 0 0
    start_app
    width=$(swaymsg -t get_outputs | jq '.[0].rect.width')
    # Out of the way of the targets: the main window in the top right corner.
    swaymsg "[pid=$app_pid] move position $((width - 460)) 0" >/dev/null
    sleep 0.3
    shot
    [ "$(shot_colour 480 800)" = "#FF8000" ] || fail "scale $scale: the left terminal is not orange on screen"
    [ "$(shot_colour 959 800)" = "#FF8000" ] || fail "scale $scale: device pixel 959 is not the left colour"
    [ "$(shot_colour 960 800)" = "#0080FF" ] || fail "scale $scale: device pixel 960 is not the right colour"

    half=$((width / 2)) # the edge: device pixel 960 at every scale
    y=$(($(swaymsg -t get_outputs | jq '.[0].rect.height') * 3 / 4))
    pick $((half / 2)) "$y"
    expect_pick "#FF8000"
    pick "$half" "$y"
    [ "$picked_x" -eq 960 ] || fail "scale $scale: the edge is not at device pixel 960"
    expect_pick "#0080FF"
    # One device pixel inside the left colour, reached with the arrow keys; the click
    # where the pointer already is keeps the pick there.
    keys=()
    for ((i = $(device $((half - 1)) "$scale"); i < 959; i++)); do keys+=(Right); done
    pick $((half - 1)) "$y" "${keys[@]}"
    [ "$picked_x" -eq 959 ] || fail "scale $scale: the keys did not reach device pixel 959"
    expect_pick "#FF8000"
    pick $((half - 1)) "$y" "${keys[@]}" Right
    expect_pick "#0080FF"
    pick "$half" $((y + 1)) Left
    expect_pick "#FF8000"
    # The pointer itself on device pixel 959, between whole logical pixels: the
    # compositor's fraction reaches the pick.
    pick "$(awk -v s="$scale" 'BEGIN { printf "%.6f", 959.5 / s }')" $((y + 2))
    [ "$picked_x" -eq 959 ] || fail "scale $scale: the pointer did not aim at device pixel 959"
    expect_pick "#FF8000"

    # Given up with Esc, and with the right button: the colour from before stays.
    click_main $swatch_x $swatch_y
    wait_frozen
    pointer move $((half + 100)) "$y"
    wtype -k Escape
    wait_for '[ "$(frozen_views)" -eq 0 ]' "Esc did not close the frozen view"
    expect_current "#FF8000"
    click_main $swatch_x $swatch_y
    wait_frozen
    pointer move $((half + 100)) "$y"
    pointer click right
    wait_for '[ "$(frozen_views)" -eq 0 ]' "the right button did not close the frozen view"
    expect_current "#FF8000"

    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
done
# Two outputs, the second at 200 % right of the first: the screenshot covers both at the
# larger scale, a view covers each output, and a pick on either gives its pixel.
scale=2
swaymsg create_output >/dev/null
output HEADLESS-1 1 0 0
output HEADLESS-2 2 1920 0
swaymsg focus output HEADLESS-2 >/dev/null
colour_window third 00c000
swaymsg focus output HEADLESS-1 >/dev/null
start_app
swaymsg "[pid=$app_pid] move position 1460 0" >/dev/null
sleep 0.3
shot
click_main $swatch_x $swatch_y
wait_frozen
wait_for '[ "$(frozen_views)" -eq 2 ]' "not one frozen view on each output"
pointer move 2400 270
picked_x=4800 picked_y=540
sleep 0.2
pointer click left
wait_for '[ "$(frozen_views)" -eq 0 ]' "the frozen views did not close after the click"
expect_pick "#00C000"
pick 480 800
[ "$picked_x" -eq 960 ] && [ "$picked_y" -eq 1600 ] || fail "a pick on the first output aimed elsewhere"
expect_pick "#FF8000"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true

# tintora --pick --print: the frozen view in a process of its own, the colour printed;
# Esc prints nothing and ends with 1.
print_pick() {
    (cd "$dir" && HOME=$dir exec ./tintora --pick --print "$@") >"$dir/printed" 2>"$dir/printed.err" &
    app_pid=$!
    pids+=("$app_pid")
    wait_frozen
}
print_pick
pointer move 480 800
sleep 0.2
pointer click left
wait_for '! kill -0 $app_pid 2>/dev/null' "the printed pick did not end"
code=0
wait "$app_pid" || code=$?
[ "$code" = 0 ] || fail "the printed pick ended with $code: $(cat "$dir/printed.err")"
[ "$(cat "$dir/printed")" = "#FF8000" ] || fail "printed '$(cat "$dir/printed")', expected #FF8000"
print_pick --format rgb
wtype -k Escape
wait_for '! kill -0 $app_pid 2>/dev/null' "the printed pick did not end on Esc"
code=0
wait "$app_pid" || code=$?
[ "$code" = 1 ] && [ ! -s "$dir/printed" ] || fail "Esc: exit $code, printed '$(cat "$dir/printed")'"
echo "pick on Wayland: ok"
