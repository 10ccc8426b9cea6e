#!/usr/bin/env bash
# An X11 program in a Wayland session (through XWayland): the X server refuses to let
# the screen be read, so the program takes a native one's route, sway's own capture or
# the portal's (TINTORA_CAPTURE=portal, as on a desktop without one), and picks the
# picture's pixel at output scales 1 and 2.
#   xwayland.sh <tintora> <wl_pointer>
source "$(dirname "$0")/session.sh"

xwayland=enable
start_desktop 1
output HEADLESS-1 1 0 0
colour_window left ff8000
colour_window right 0080ff
start_pointer
# The X display sway hands its children.
swaymsg exec "echo \$DISPLAY > $dir/x-display" >/dev/null
wait_for '[ -s "$dir/x-display" ]' "sway did not say its X display"
export DISPLAY
DISPLAY=$(cat "$dir/x-display")
export QT_QPA_PLATFORM=xcb

watch_portal
for run in "1 compositor" "2 compositor" "1 portal" "2 portal"; do
    read -r scale capture <<<"$run"
    if [ "$capture" = portal ]; then export TINTORA_CAPTURE=portal; else unset TINTORA_CAPTURE; fi
    echo "scale $scale, the $capture's capture"
    output HEADLESS-1 "$scale" 0 0
    start_app
    [ "$(swaymsg -t get_tree | jq -r "[.. | select(.pid? == $app_pid)][0].shell")" = xwayland ] ||
        fail "the program does not run through XWayland"
    width=$(swaymsg -t get_outputs | jq '.[0].rect.width')
    swaymsg "[pid=$app_pid] move position $((width - 460)) 0" >/dev/null
    sleep 0.3
    shot
    height=$(swaymsg -t get_outputs | jq '.[0].rect.height')
    for target in "$((width / 4)) $((height * 3 / 4)) #FF8000" "$((width / 2)) $((height * 3 / 4)) #0080FF"; do
        read -r x y want <<<"$target"
        click_main $swatch_x $swatch_y
        wait_frozen
        # The portal is told which X window asks.
        [ "$capture" = compositor ] ||
            [ "$(portal_parent)" = "x11:$(printf '%x' "$(xdotool search --pid "$app_pid" --name '^Tintora\(' | head -n 1)")" ] ||
            fail "scale $scale: the portal was told the parent '$(portal_parent)'"
        pointer move "$x" "$y"
        sleep 0.2
        pointer click left
        wait_for '[ "$(frozen_views)" -eq 0 ]' "scale $scale: the frozen view did not close after the click"
        picked_x=$((x * scale)) picked_y=$((y * scale))
        [ "$(shot_colour "$picked_x" "$picked_y")" = "$want" ] || fail "scale $scale: the screen is not $want there"
        click_main $copy_web_x $copy_web_y
        expect_clipboard "$want"
    done
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
done
echo "pick through XWayland: ok"
