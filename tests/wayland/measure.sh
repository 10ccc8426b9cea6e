#!/usr/bin/env bash
# Measuring on a Wayland desktop: 屏幕测距 takes the main window off the screen, freezes
# the primary output through the desktop portal and shows the measuring window over it,
# one to one in device pixels at output scales 1 and 2; a drag inverts exactly the device
# pixels it crossed; 结束 brings the main window back where it was.
#   measure.sh <tintora> <wl_pointer>
source "$(dirname "$0")/session.sh"

start_desktop 1
output HEADLESS-1 1 0 0
colour_window left ff8000
colour_window right 0080ff
start_pointer

measuring_window() { # how many of the program's windows cover the output
    swaymsg -t get_tree | jq "[.. | select(.pid? == $app_pid and .fullscreen_mode? == 1 and .visible? == true)] | length"
}
main_visible() {
    swaymsg -t get_tree | jq "[.. | select(.pid? == $app_pid and (.name? // \"\" | startswith(\"Tintora\"))
        and .fullscreen_mode? == 0 and .visible? == true)] | length"
}

# measure_once <scale of the primary output>: the whole run on the primary output.
measure_once() {
    scale=$1
    start_app
    width=$(swaymsg -t get_outputs | jq '.[] | select(.name == "HEADLESS-1") | .rect.width')
    swaymsg "[pid=$app_pid] move position $((width - 460)) 0" >/dev/null
    sleep 0.3
    before=$(main_corner)
    click_main 325 216 # 屏幕测距
    wait_for '[ "$(measuring_window)" -eq 1 ]' "scale $scale: the measuring window did not appear"
    [ "$(main_visible)" -eq 0 ] || fail "scale $scale: the main window stayed on the screen"
    sleep 0.3

    # The frozen copy: the terminals where they were, the main window gone from it.
    shot HEADLESS-1
    [ "$(shot_colour 480 900)" = "#FF8000" ] || fail "scale $scale: the copy does not show the left terminal"
    [ "$(shot_colour 1500 900)" = "#0080FF" ] ||
        fail "scale $scale: the copy does not show the right terminal where the main window was"

    # A drag along a row of the left terminal: logical 100 to 200.
    y=$(($(swaymsg -t get_outputs | jq '.[] | select(.name == "HEADLESS-1") | .rect.height') * 3 / 4))
    pointer move 100 "$y"
    pointer press left
    pointer move 150 "$y"
    pointer move 200 "$y"
    pointer release left
    # The compositor draws the pointer into the screen it shows: out of the way.
    pointer move 150 $((y + 40))
    sleep 0.3
    shot HEADLESS-1
    row=$(awk -v v="$y" -v s="$scale" 'BEGIN { printf "%d", v * s }')
    first=$((100 * scale)) last=$((200 * scale - 1))
    for x in $first $((first + 37)) $last; do
        [ "$(shot_colour "$x" "$row")" = "#007FFF" ] || fail "scale $scale: device pixel $x,$row is not inverted"
    done
    [ "$(shot_colour $((first - 1)) "$row")" = "#FF8000" ] || fail "scale $scale: the line starts before its first pixel"
    [ "$(shot_colour $((last + 1)) "$row")" = "#FF8000" ] || fail "scale $scale: the line goes past its last pixel"
    [ "$(shot_colour "$first" $((row + 1)))" = "#FF8000" ] || fail "scale $scale: the line is more than a pixel high"
    # The ruler panel's texts in the window's top left corner: the resolution, the
    # positions and the distance, as the user reads them.
    convert "$dir/shot.ppm" -crop "$((240 * scale))x$((96 * scale))+0+$((16 * scale))" +repage "$dir/panel-$2.png"

    # 结束 on the ruler panel, at the window's top left corner.
    pointer move $((179 + 28)) $((124 + 12))
    pointer click left
    wait_for '[ "$(measuring_window)" -eq 0 ] && [ "$(main_visible)" -eq 1 ]' \
        "scale $scale: 结束 did not bring the main window back"
    [ "$(main_corner)" = "$before" ] || fail "scale $scale: the main window came back at $(main_corner), not at $before"

    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
}

for scale in 1 2; do
    echo "scale $scale"
    output HEADLESS-1 "$scale" 0 0
    measure_once "$scale" "$scale"
done
# A 100 % primary output beside one at 200 %: the portal's picture is at 200 %, and the
# measuring window still works in the primary's own device pixels, one to one.
echo "100 % beside 200 %"
swaymsg create_output >/dev/null
output HEADLESS-1 1 0 0
output HEADLESS-2 2 1920 0
swaymsg focus output HEADLESS-1 >/dev/null
measure_once 1 mixed
# The same numbers as on a lone 100 % output: the same texts, pixel for pixel.
differ=$(compare -metric AE "$dir/panel-1.png" "$dir/panel-mixed.png" null: 2>&1 || true)
[ "$differ" = 0 ] || {
    [ -z "${TINTORA_WL_KEEP:-}" ] || cp "$dir"/panel-*.png "$TINTORA_WL_KEEP/"
    fail "the ruler panel's texts beside a 200 % output differ from a lone 100 % output's in $differ pixels"
}
echo "measure on Wayland: ok"
