#!/usr/bin/env bash
# Picking and measuring on a scaled 4K desktop (3840 x 2160): at 200 % and 150 % set the
# usual way (Xft.dpi), and at 200 % through QT_SCALE_FACTOR. The screen shows a picture
# whose every pixel encodes its own position, so each pick must decode to the device
# pixel under the pointer, wherever on the screen; the magnifier shows the 32 x 24
# device pixels around it; the measuring window shows the screen one to one and draws
# its line over exactly the device pixels dragged across.
#   scaled.sh <tintora> <position_image>
source "$(dirname "$0")/lib.sh"
start_own_server 3840x2160
show_positions "$2" 3840 2160
[ "$(screen_colour 2400 1600)" = "$(position_colour 2400 1600)" ] || fail "the root does not show the picture"

# dev <logical>: a window coordinate at the current scale, in device pixels.
dev() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
click_logical() { xdotool mousemove "$(dev "$1")" "$(dev "$2")" click 1; }

pick() { # <x> <y> in device pixels [keys pressed before the release...]
    local x=$1 y=$2
    shift 2
    xdotool mousemove "$(dev $((client_x + 220 + 96 + 18)))" "$(dev $((client_y + 4 + 104 + 17)))" mousedown 1
    xdotool mousemove $((x / 2)) $((y / 2)) mousemove "$x" "$y"
    sleep 0.2
    local key
    for key in "$@"; do # the arrow keys move the pointer by device pixels
        xdotool key "$key"
        case $key in
        Right) x=$((x + 1)) ;;
        Left) x=$((x - 1)) ;;
        shift+Down) y=$((y + 10)) ;;
        shift+Up) y=$((y - 10)) ;;
        esac
    done
    sleep 0.1
    xdotool mouseup 1
    sleep 0.1
    click_logical $((client_x + 9 + 147 + 24)) $((client_y + 127 + 25 + 11)) # 复制 the web form
    expect_clipboard "$(position_colour "$x" "$y")"
    # The magnifier at 225,50 of the window: 4 x 4 logical pixels a device pixel, the
    # pointer's pixel at (16, 12) of the 32 x 24.
    local mx my
    for cell in "2 2" "25 5"; do
        read -r mx my <<<"$cell"
        local sx=$((x - 16 + mx)) sy=$((y - 12 + my)) want
        if [ $sx -lt 0 ] || [ $sy -lt 0 ] || [ $sx -ge 3840 ] || [ $sy -ge 2160 ]; then
            want="#808080" # past the screen's edge
        else
            want=$(position_colour $sx $sy)
        fi
        local got
        got=$(screen_colour "$(dev $((225 + 4 * mx + 2)))" "$(dev $((50 + 4 * my + 2)))")
        [ "$got" = "$want" ] || fail "scale $scale, pick at $x,$y: magnifier cell $mx,$my shows $got, not $want"
    done
}

app=$1
for setting in "2 192" "1.5 144" "2 96 QT_SCALE_FACTOR=2"; do
    read -r scale dpi extra <<<"$setting"
    echo "Xft.dpi: $dpi" | xrdb -merge
    rm -f "$dir/HisColors.dat"
    if [ -n "${extra:-}" ]; then export "${extra?}"; else unset QT_SCALE_FACTOR; fi
    start_app "$app"
    for target in "2400 1600" "3839 2159" "0 1500" "3839 0" "1234 777"; do
        pick $target
    done
    pick 2000 1000 Right Right shift+Down Left # lands on a one-pixel line: 2001,1010
    if [ "$scale" = 2 ] && [ -z "${extra:-}" ]; then
        # The measuring window covers the 4K screen and shows it pixel for pixel.
        click_logical $((client_x + 292 + 32)) $((client_y + 179 + 12)) # 屏幕测距
        wait_for 'xwininfo -root -tree | grep -q "(\"tintora\" \"Tintora\")  3840x2160+0+0"' "no measuring window over the screen"
        sleep 0.3
        for point in "2000 1500" "3839 2159" "1000 300"; do
            read -r px py <<<"$point"
            [ "$(screen_colour $px $py)" = "$(position_colour $px $py)" ] || fail "the frozen copy is not one to one at $px,$py"
        done
        xdotool mousemove 1600 1000 mousedown 3 mousemove 1650 1000 mousemove 1700 1000 mouseup 3
        sleep 0.3
        inverted() { # <x> <y>: the complement of the picture there
            local c
            c=$(position_colour "$1" "$2")
            printf '#%02X%02X%02X' $((255 - 16#${c:1:2})) $((255 - 16#${c:3:2})) $((255 - 16#${c:5:2}))
        }
        for x in 1600 1650 1699; do
            [ "$(screen_colour $x 1000)" = "$(inverted $x 1000)" ] || fail "the line does not cover device pixel $x,1000"
        done
        [ "$(screen_colour 1700 1000)" = "$(position_colour 1700 1000)" ] || fail "the line runs past the release"
        [ "$(screen_colour 1650 1001)" = "$(position_colour 1650 1001)" ] || fail "the line is wider than a device pixel"
        [ "$(screen_colour 1599 1000)" = "$(position_colour 1599 1000)" ] || fail "the line starts before the press"
        click_logical $((179 + 28)) $((124 + 12)) # 结束
        wait_for 'xwininfo -id "$win" | grep -q IsViewable' "the main window did not come back"
    fi
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
done
unset QT_SCALE_FACTOR
echo "scaled: ok"
