#!/usr/bin/env bash
# The program on a headless KDE Plasma (KWin), native on Wayland, as a Plasma user has
# it: picks through the frozen view (two known colours and the pixel where they meet),
# Esc, measuring a known distance, the title-bar drag, no screenshot file left in the
# user's folders; and with no Pictures folder (where KDE's portal puts every screenshot
# first) a box that names that folder as the cause, with the main window back.
# A pick from outside leaves the window out of the picture, takes Enter, and ends with a
# notification (the window not in front); a frozen view KWin closes is a pick given up.
# The picture is KWin's own, without the pointer (the portal's holds it); a copy KWin
# does not trust with it goes through the portal.
#   kde.sh <tintora> <wl_pointer> <kwin_shot> <colour_window> <notification_sink>
if [[ "$(dpkg-query -W -f='${Version}' kwin-wayland 2>/dev/null)" != *:5.* ]]; then
    echo "SKIP: no KWin 5 here (Plasma 6's KWin takes no screenshots on a machine without a GPU)"
    exit 77
fi
source "$(dirname "$0")/kde_session.sh"
source "$(dirname "$0")/desktop_checks.sh"

start_colour_desktop
start_pointer
# The desktop's notifications, written down (Plasma's own service is not running here).
"$notification_sink" >"$dir/notifications" 2>&1 &
pids+=($!)
wait_for "grep -q ready '$dir/notifications'" "the notification service did not start"
start_app
place_main 1500 760
watch_portal
touch "$dir/start-mark"

check_picks
check_picks_from_outside
grep -aq '取色：#0080FF' "$dir/notifications" || fail "no notification of the pick from outside"
check_pointer_left_out
check_dialog_and_pick
# KDE's portal put each of those screenshots into ~/Pictures: none of them is left.
check_no_screenshots_left
check_measuring
check_title_drag

# KWin's own screenshots need no Pictures folder.
rmdir "$HOME/Pictures" || fail "the Pictures folder is not empty: $(ls -A "$HOME/Pictures")"
pick 480 500
expect_clipboard "#FF8000"

# A copy no launcher names is refused KWin's screenshots and asks the portal, which
# cannot store its screenshot without the Pictures folder and answers "cancelled"; the
# box names the folder, and the main window is back.
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
mkdir "$dir/unlisted"
cp "$dir/tintora" "$dir/tintora.portable" "$dir/store.lzd" "$dir/unlisted/"
(cd "$dir/unlisted" && exec ./tintora) >"$dir/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")
wait_for "kill -0 $app_pid && [ -n \"\$(window_rect $app_pid Tintora)\" ]" "the unlisted copy's window did not appear"
place_main 1500 760
click_main $swatch_x $swatch_y
wait_for '[ "$(windows_titled "$app_pid" 提示)" -eq 1 ]' "no box after KDE's portal could not store its screenshot"
[ "$(frozen_views)" -eq 0 ] || fail "a frozen view opened without a picture"
check_box_says "图片文件夹 $HOME/Pictures，但这个文件夹不存在"
echo "KDE Plasma: ok"
