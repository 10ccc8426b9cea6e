#!/usr/bin/env bash
# The windows around the pick on a Wayland desktop, native: title bars move their
# windows; the track bar's pop-up opens beside R's field as a pop-up of the main window
# (at output scales 1 and 2) and leaves the keyboard to the field; a click on the main
# window gives the focus back to an open modal dialog; 颜色参考 stays inside the output;
# no tray warning without a notification area; a second start hands over its activation
# token; the frozen view shows no system pointer; the portal's screenshot file is gone
# after a pick and after a close while the request was pending; the tray icon and its
# menu with swaybar as the notification area; and the session's end (the compositor
# going away) keeps the history of the picks made.
#   windows.sh <tintora> <wl_pointer>
source "$(dirname "$0")/session.sh"
# The portal's route, as on a desktop without a capture of its own (sway's needs none).
export TINTORA_CAPTURE=portal

start_desktop 1
output HEADLESS-1 1 0 0
colour_window left ff8000
start_pointer
# The running copy's protocol traffic, to see what it asks of the compositor.
TINTORA_WL_DEBUG=1

# focused_name: the name of the focused window.
focused_name() { swaymsg -t get_tree | jq -r '.. | select(.focused? == true) | .name'; }
windows_named() { swaymsg -t get_tree | jq "[.. | select(.name? == \"$1\" and .visible? == true)] | length"; }
# near <a> <b>: within 3 pixels (the compositor starts a move at the first motion).
near() { [ $(($1 - $2)) -le 3 ] && [ $(($2 - $1)) -le 3 ]; }

for scale in 1 2; do
    echo "scale $scale"
    output HEADLESS-1 "$scale" 0 0
    rm -f "$dir/HisColors.dat" # white again
    start_app
    grep -aq "systemTrayWindowChanged" "$dir/app.log" && fail "a tray warning without a notification area"
    swaymsg "[pid=$app_pid] move position 200 100" >/dev/null
    sleep 0.3

    # The pop-up of R (its field at 39,52, 60 x 18 in the main window): a pop-up of the
    # main window's surface, right below the field, 128 x 18.
    # (The protocol log names objects xdg_popup@N, or xdg_popup#N from Debian 13 on.)
    : >"$dir/app.log"
    click_main 90 61
    wait_for "grep -aq 'xdg_popup[@#][0-9]*\.configure' '$dir/app.log'" "scale $scale: no pop-up surface for the track bar"
    configured=$(grep -ao 'xdg_popup[@#][0-9]*\.configure([^)]*)' "$dir/app.log" | tail -n 1 | sed 's/.*(\(.*\))/\1/')
    [ "$configured" = "39, 70, 128, 18" ] || fail "scale $scale: the pop-up is at/size $configured, not 39, 70, 128, 18"
    [ "$(focused_name)" = "Tintora(朱砚) V1.1.2" ] || fail "scale $scale: the pop-up took the focus"
    # Down still steps R while it is open (255 to 254), and the pop-up stays.
    wtype -k Down
    sleep 0.3
    grep -aq 'xdg_popup[@#][0-9]*\.popup_done\|xdg_popup[@#][0-9]*\.destroy' "$dir/app.log" && fail "scale $scale: the pop-up closed on Down"
    # A click in another program closes it.
    pointer move 100 1000
    pointer click left
    wait_for "grep -aq 'xdg_popup[@#][0-9]*\.destroy' '$dir/app.log'" "scale $scale: the pop-up stayed open after a click elsewhere"
    click_main $((1 + 9 + 147 + 24)) $((25 + 127 + 56 + 11)) # 复制 of the RGB form
    expect_clipboard "RGB(254,255,255)"

    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
done
output HEADLESS-1 1 0 0
start_app

# Title bars: the main window and a dialog move with a drag on their title.
swaymsg "[pid=$app_pid] move position 200 100" >/dev/null
sleep 0.3
read -r x y <<<"$(main_corner)"
# drag <from x> <from y> <to x> <to y>: a press, a first small motion (which starts the
# move, as a hand's first pixel does), two steps more, a release, with time for the
# compositor to take up the move between them.
drag() {
    pointer move "$1" "$2"
    pointer press left
    sleep 0.1
    pointer move $(($1 + ($3 > $1 ? 1 : -1))) $(($2 + ($4 > $2 ? 1 : -1)))
    sleep 0.2
    pointer move $((($1 + $3) / 2)) $((($2 + $4) / 2))
    sleep 0.1
    pointer move "$3" "$4"
    sleep 0.1
    pointer release left
}
drag $((x + 200)) $((y + 12)) $((x + 300)) $((y + 92))
sleep 0.3
read -r x2 y2 <<<"$(main_corner)"
near $((x2 - x)) 100 && near $((y2 - y)) 80 || fail "the main window moved from $x,$y to $x2,$y2 on a drag of 100,80"
# A plain click on the title moves nothing, also not with the pointer's next moves.
click_main 200 12
pointer move 900 700
pointer move 950 720
sleep 0.3
[ "$(main_corner)" = "$x2 $y2" ] || fail "a click on the title bar moved the window to $(main_corner)"

click_main 253 245 # 关于
wait_for '[ "$(focused_name)" = "关于" ]' "the About box did not open"
read -r ax ay aw ah <<<"$(window_rect '.name == "关于"')"
drag $((ax + 100)) $((ay + 12)) $((ax + 20)) $((ay + 70))
sleep 0.3
read -r bx by bw bh <<<"$(window_rect '.name == "关于"')"
near $((bx - ax)) -80 && near $((by - ay)) 58 || fail "the About box moved from $ax,$ay to $bx,$by on a drag of -80,58"

# A click on the main window while the About box is open: the box gets the focus back.
swaymsg "[pid=$app_pid title=^Tintora] move position 1400 600" >/dev/null
sleep 0.3
click_main 330 200
sleep 0.5
[ "$(focused_name)" = "关于" ] || fail "the About box lost the focus to the main window it blocks"
wtype -k Escape
wait_for '[ "$(windows_named 关于)" -eq 0 ]' "Esc did not close the About box"

# 颜色参考: inside the output, and the main window not covered whole (floating, as on
# the desktops that place windows freely; tiled, sway gives it half the output).
swaymsg 'for_window [title="^颜色参照表"] floating enable' >/dev/null
swaymsg "[pid=$app_pid title=^Tintora] move position 1554 600" >/dev/null
sleep 0.3
click_main 253 216
wait_for '[ "$(windows_named 颜色参照表)" -eq 1 ]' "颜色参考 did not open"
sleep 0.3
read -r rx ry rw rh <<<"$(window_rect '.name == "颜色参照表"')"
read -r mx my mw mh <<<"$(window_rect ".pid == $app_pid and (.name | startswith(\"Tintora\"))")"
[ "$rx" -ge 0 ] && [ "$ry" -ge 0 ] && [ $((rx + rw)) -le 1920 ] && [ $((ry + rh)) -le 1080 ] ||
    fail "颜色参照表 at $rx,$ry $rw x $rh is not inside the output"
[ "$rx" -le "$mx" ] && [ "$ry" -le "$my" ] && [ $((rx + rw)) -ge $((mx + mw)) ] && [ $((ry + rh)) -ge $((my + mh)) ] &&
    fail "颜色参照表 at $rx,$ry $rw x $rh covers the main window at $mx,$my $mw x $mh whole"
swaymsg "[title=颜色参照表] kill" >/dev/null

# A second start on this desktop hands its launcher's token to the running copy, which
# spends it on raising its window, and ends.
: >"$dir/app.log"
(cd "$dir" && HOME=$dir XDG_ACTIVATION_TOKEN=tintora-test-token timeout 10 ./tintora) ||
    fail "the second start did not end by itself"
wait_for "grep -aq 'activate(\"tintora-test-token\"' '$dir/app.log'" "the running copy did not use the second start's token"

# A pick in the frozen view: the portal is told the main window is asking (a handle the
# compositor exported for it); no system pointer over the crosshair; the screenshot file
# gone afterwards.
watch_portal
click_main $swatch_x $swatch_y
wait_frozen
[[ "$(portal_parent)" =~ ^wayland:[0-9a-zA-Z_-]+$ ]] || fail "the portal was told the parent '$(portal_parent)'"
pointer move 500 500
sleep 0.5
shot
for offset in "3 8" "4 11" "2 6" "6 14"; do
    read -r dx dy <<<"$offset"
    [ "$(shot_colour $((500 + dx)) $((500 + dy)))" = "#FF8000" ] ||
        fail "a pointer is drawn over the frozen view at +$dx,+$dy of the crosshair"
done
pointer click left
wait_for '[ "$(frozen_views)" -eq 0 ]' "the frozen view did not close after the click"
[ ! -e /tmp/out.png ] || fail "the screenshot of the pick was left in /tmp"
expect_current() { click_main $copy_web_x $copy_web_y; expect_clipboard "$1"; }
expect_current "#FF8000"

# The program closed while its screenshot request is pending: the file that answers it
# is removed before the program ends.
click_main $swatch_x $swatch_y
sleep 0.02
kill -TERM "$app_pid"
wait "$app_pid" 2>/dev/null || true
sleep 0.5
[ ! -e /tmp/out.png ] || fail "the screenshot of a request pending at the close was left in /tmp"

# A notification area (swaybar's): the icon is there. This swaybar does not draw the
# menu itself but asks the program to show it: it opens beside the main window. 隐藏
# from it hides the window, a click on the icon brings it back.
cat >>"$dir/sway.conf" <<CONF
bar {
    position top
    tray_output *
    status_command while :; do echo; sleep 60; done
}
CONF
swaymsg reload >/dev/null
registered_icons() {
    gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems 2>/dev/null |
        grep -o StatusNotifierItem | wc -l
}
wait_for 'gdbus introspect --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher >/dev/null 2>&1' \
    "swaybar offers no notification area"
start_app
wait_for '[ "$(registered_icons)" -eq 1 ]' "no icon in the notification area"
# Qt places a menu beside its window only once the program has had some input (it needs
# the input's serial); a program that has had none gets the menu as a window of its own.
swaymsg "[pid=$app_pid] move position 1400 600" >/dev/null
sleep 0.3
click_main 200 12
sleep 0.5
: >"$dir/app.log"
icon_x=$((1920 - 12)) icon_y=12
pointer move $icon_x $icon_y
pointer click right
wait_for "grep -aq 'xdg_popup[@#][0-9]*\.configure' '$dir/app.log'" "the tray menu did not open beside the main window"
wtype -k Down # 隐藏, the first item enabled
wtype -k Return
wait_for '[ "$(swaymsg -t get_tree | jq "[.. | select(.pid? == $app_pid and .visible? == true)] | length")" -eq 0 ]' \
    "隐藏 from the tray menu did not hide the window"
pointer move $icon_x $icon_y
pointer click left
wait_for '[ "$(swaymsg -t get_tree | jq "[.. | select(.pid? == $app_pid and .visible? == true)] | length")" -eq 1 ]' \
    "a click on the icon did not bring the window back"

# The session ends with the compositor: a pick made is in the history file all the same.
click_main $swatch_x $swatch_y
wait_frozen
pointer move 300 300
sleep 0.2
pointer click left
wait_for '[ "$(frozen_views)" -eq 0 ]' "the frozen view did not close after the click"
swaymsg exit >/dev/null 2>&1 || true
wait_for "! kill -0 $app_pid 2>/dev/null" "the program outlived its compositor"
history=$(od -An -tx1 -j11 -N3 "$dir/HisColors.dat" | tr -d ' \n')
[ "$history" = "ff8000" ] || fail "the history's first slot holds $history after the session ended, not ff8000"
echo "windows on Wayland: ok"
