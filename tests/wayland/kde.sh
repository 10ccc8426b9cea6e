#!/usr/bin/env bash
# The program on a headless KDE Plasma (KWin), native on Wayland, as a Plasma user has
# it: picks through the frozen view (two known colours and the pixel where they meet),
# Esc, measuring a known distance, the title-bar drag, no screenshot file left in the
# user's folders; and with no Pictures folder (where KDE's portal puts every screenshot
# first) a box that names that folder as the cause, with the main window back.
#   kde.sh <tintora> <wl_pointer> <kwin_shot> <colour_window>
if [[ "$(dpkg-query -W -f='${Version}' kwin-wayland 2>/dev/null)" != *:5.* ]]; then
    echo "SKIP: no KWin 5 here (Plasma 6's KWin takes no screenshots on a machine without a GPU)"
    exit 77
fi
source "$(dirname "$0")/kde_session.sh"

start_colour_desktop
start_pointer
start_app
place_main 1500 760
watch_portal
touch "$dir/start-mark"

# pick <x> <y>: a pick in the frozen view at that point, then the web text copied.
pick() {
    click_main $swatch_x $swatch_y
    wait_frozen
    pointer move "$1" "$2"
    sleep 0.2
    pointer click left
    wait_for '[ "$(frozen_views)" -eq 0 ]' "the frozen view stayed after the pick at $1,$2"
    click_main $copy_web_x $copy_web_y
}
pick 480 500
expect_clipboard "#FF8000"
[[ "$(portal_parent)" == wayland:?* ]] || fail "the portal was told the parent '$(portal_parent)'"
pick 960 500
expect_clipboard "#0080FF"
pick 959 500
expect_clipboard "#FF8000"

# Esc gives the pick up: the colour before it stays.
click_main $swatch_x $swatch_y
wait_frozen
pointer move 1200 500
sleep 0.2
press_key Escape
wait_for '[ "$(frozen_views)" -eq 0 ]' "Esc did not close the frozen view"
click_main $copy_web_x $copy_web_y
expect_clipboard "#FF8000"

# KDE's portal put each of those screenshots into ~/Pictures: none of them is left.
left=$(find "$HOME" "$dir" -newer "$dir/start-mark" -type f \( -iname 'screenshot*' -o -iname '*.png' \) 2>/dev/null || true)
[ -z "$left" ] || fail "screenshots left behind: $left"

# 屏幕测距: a drag of 100 pixels on the frozen screen inverts exactly those pixels.
before=$(main_corner)
click_main 325 216
wait_for '[ "$(kwin_eval "tintoraTest.fullscreen($app_pid)")" -eq 1 ]' "the measuring window did not appear"
sleep 0.5
pointer move 100 800
pointer press left
pointer move 150 800
pointer move 200 800
pointer release left
pointer move 150 840
sleep 0.3
shot
for x in 100 137 199; do
    [ "$(shot_colour $x 800)" = "#007FFF" ] || fail "measuring: pixel $x,800 is not inverted"
done
[ "$(shot_colour 99 800)" = "#FF8000" ] || fail "measuring: the line starts before its first pixel"
[ "$(shot_colour 200 800)" = "#FF8000" ] || fail "measuring: the line goes past its last pixel"
pointer move $((179 + 28)) $((124 + 12)) # 结束
pointer click left
wait_for '[ "$(kwin_eval "tintoraTest.fullscreen($app_pid)")" -eq 0 ]' "结束 did not close the measuring window"
wait_for '[ "$(main_corner)" = "$before" ]' "the main window came back at $(main_corner), not at $before"

# The title bar: a drag moves the window by as much.
read -r x y <<<"$(main_corner)"
pointer move $((x + 120)) $((y + 10))
pointer press left
sleep 0.1
pointer move $((x + 121)) $((y + 9))
sleep 0.2
pointer move $((x + 60)) $((y - 100))
sleep 0.2
pointer move $((x - 30)) $((y - 190))
sleep 0.2
pointer release left
read -r nx ny <<<"$(main_corner)"
[ $((nx - (x - 150))) -ge -3 ] && [ $((nx - (x - 150))) -le 3 ] && [ $((ny - (y - 200))) -ge -3 ] &&
    [ $((ny - (y - 200))) -le 3 ] || fail "the title-bar drag from $x,$y ended at $nx,$ny, not near $((x - 150)),$((y - 200))"

# No Pictures folder: KDE's portal cannot store its screenshot and answers "cancelled";
# the box names the folder, and the main window is back.
place_main 1500 760
rmdir "$HOME/Pictures" || fail "the Pictures folder is not empty: $(ls -A "$HOME/Pictures")"
click_main $swatch_x $swatch_y
wait_for '[ "$(windows_titled "$app_pid" 提示)" -eq 1 ]' "no box after KDE's portal could not store its screenshot"
[ "$(frozen_views)" -eq 0 ] || fail "a frozen view opened without a picture"
read -r bx by bw bh <<<"$(window_rect "$app_pid" 提示)"
pointer move $((bx + 30)) $((by + bh - 20)) # the box's own, away from its button
pointer click left
press_key "Control_L c"
wait_for 'timeout 5 wl-paste -n 2>/dev/null | grep -qF "图片文件夹 $HOME/Pictures，但这个文件夹不存在"' \
    "the box does not name the missing Pictures folder: $(timeout 5 wl-paste -n 2>/dev/null)"
press_key Return
wait_for '[ "$(windows_titled "$app_pid" 提示)" -eq 0 ]' "Enter did not close the box"
[ "$(main_corner)" = "1500 760" ] || fail "the main window is not back where it was"
shot
[ "$(shot_colour 1600 900)" != "#0080FF" ] || fail "the main window stayed see-through after the refused pick"
echo "KDE Plasma: ok"
