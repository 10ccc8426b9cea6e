#!/usr/bin/env bash
# Two monitors side by side, the primary one on the right: the main window starts in
# the primary monitor's top-left corner, and the measuring window covers that monitor,
# copies it pixel for pixel and measures on it.
#   monitors.sh <tintora> <position_image>
source "$(dirname "$0")/lib.sh"
start_own_server 3840x1080
show_positions "$2" 3840 1080
xrandr --setmonitor LEFT 1920/508x1080/286+0+0 none >/dev/null
xrandr --setmonitor '*RIGHT' 1920/508x1080/286+1920+0 none >/dev/null

start_app "$1"
origin=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { print x "," $NF }')
[ "$origin" = "1920,0" ] || fail "the main window starts at $origin, not at the primary monitor's corner"

xdotool mousemove $((1920 + client_x + 292 + 32)) $((client_y + 179 + 12)) click 1 # 屏幕测距
wait_for 'xwininfo -root -tree | grep -q "(\"tintora\" \"Tintora\")  1920x1080+1920+0"' "no measuring window over the primary monitor"
xwininfo -id "$win" | grep -q IsUnMapped || fail "the main window is still shown"
sleep 0.3
for point in "1920 300" "2500 700" "3839 1079"; do
    read -r px py <<<"$point"
    [ "$(screen_colour $px $py)" = "$(position_colour $px $py)" ] || fail "the copy is not the primary monitor at $px,$py"
done
[ "$(screen_colour 1000 500)" = "$(position_colour 1000 500)" ] || fail "the left monitor is covered"

# A drag of 100 device pixels on the primary monitor: the line covers exactly them.
xdotool mousemove 2400 600 mousedown 1 mousemove 2450 600 mousemove 2500 600 mouseup 1
sleep 0.3
c=$(position_colour 2450 600)
[ "$(screen_colour 2450 600)" = "$(printf '#%02X%02X%02X' $((255 - 16#${c:1:2})) $((255 - 16#${c:3:2})) $((255 - 16#${c:5:2})))" ] ||
    fail "no inverted line where the drag went"
[ "$(screen_colour 2500 600)" = "$(position_colour 2500 600)" ] || fail "the line runs past the release"
[ "$(screen_colour 2399 600)" = "$(position_colour 2399 600)" ] || fail "the line starts before the press"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true

# The two monitors at different scales, the primary one at 200 %: picks on both decode
# to the device pixel under the pointer, and the main window still starts on the primary.
export QT_SCREEN_SCALE_FACTORS="LEFT=1;RIGHT=2"
start_app "$1"
origin=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { print x "," $NF }')
[ "$origin" = "1920,0" ] || fail "at mixed scales the main window starts at $origin"
for target in "1000 700" "3000 900"; do
    read -r tx ty <<<"$target"
    xdotool mousemove $((1920 + 2 * (client_x + 220 + 96 + 18))) $((2 * (client_y + 4 + 104 + 17))) mousedown 1
    xdotool mousemove 2500 500 mousemove "$tx" "$ty"
    sleep 0.2
    xdotool mouseup 1
    sleep 0.1
    xdotool mousemove $((1920 + 2 * (client_x + 9 + 147 + 24))) $((2 * (client_y + 127 + 25 + 11))) click 1
    expect_clipboard "$(position_colour "$tx" "$ty")"
done
unset QT_SCREEN_SCALE_FACTORS
echo "monitors: ok"
