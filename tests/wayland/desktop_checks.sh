# The checks the GNOME and KDE Plasma tests make alike, on their colour desktop (two
# windows, #FF8000 and #0080FF, meeting at x = 960 below y = 100) with the main window
# at 1500,760. Sourced after gnome_session.sh or kde_session.sh, whose functions
# (pointer, press_key, main_corner, window_rect, windows_titled, frozen_views,
# measuring_windows, shot) do the desktop's part.

# pick <x> <y>: a pick in the frozen view at that point (device pixels, scale 1), then
# the web text copied.
pick() {
    click_main $swatch_x $swatch_y
    wait_frozen
    pointer move "$1" "$2"
    sleep 0.2
    pointer click left
    wait_for '[ "$(frozen_views)" -eq 0 ]' "the frozen view stayed after the pick at $1,$2"
    click_main $copy_web_x $copy_web_y
}

# check_picks: two known colours and the pixel where they meet, the picture from where
# the desktop's check_picture_source says; then Esc gives a pick up and the colour before it stays.
check_picks() {
    pick 480 500
    expect_clipboard "#FF8000"
    check_picture_source
    pick 960 500
    expect_clipboard "#0080FF"
    pick 959 500
    expect_clipboard "#FF8000"

    click_main $swatch_x $swatch_y
    wait_frozen
    pointer move 1200 500
    sleep 0.2
    press_key Escape
    wait_for '[ "$(frozen_views)" -eq 0 ]' "Esc did not close the frozen view"
    click_main $copy_web_x $copy_web_y
    expect_clipboard "#FF8000"
}

# check_picks_from_outside: tintora --pick with the main window shown: the frozen
# picture leaves the window out, and the view takes Enter; then a frozen view the
# desktop closes is a pick given up, and picking goes on.
check_picks_from_outside() {
    shot
    [ "$(shot_colour 1600 850)" != "#0080FF" ] || fail "the main window is not over 1600,850"
    (cd "$dir" && HOME=$dir ./tintora --pick) || fail "tintora --pick did not hand the pick over"
    wait_frozen
    pointer move 1600 850
    sleep 0.2
    press_key Return
    wait_for '[ "$(frozen_views)" -eq 0 ]' "Enter did not pick from outside"
    click_main $copy_web_x $copy_web_y
    expect_clipboard "#0080FF"

    click_main $swatch_x $swatch_y
    wait_frozen
    pointer move 480 500
    close_window "$app_pid" 取色
    wait_for '[ "$(frozen_views)" -eq 0 ]' "the frozen view stayed after the desktop closed it"
    click_main $copy_web_x $copy_web_y
    expect_clipboard "#0080FF"
    pick 480 500
    expect_clipboard "#FF8000"
}

# check_dialog_and_pick: 保存颜色 opened by a click takes the keyboard; a pick from
# outside asked for meanwhile waits for it (no frozen view under it, the keys still
# its), Esc closes the dialog, then the view comes and picks; the library unchanged.
check_dialog_and_pick() {
    click_main $((1 + 220 + 32)) $((25 + 150 + 12))
    wait_for '[ "$(windows_titled "$app_pid" 保存颜色)" -eq 1 ]' "no 保存颜色"
    wait_for '[ "$(focused_window)" = "$app_pid 保存颜色" ]' "保存颜色 did not take the keyboard: $(focused_window)"
    (cd "$dir" && HOME=$dir ./tintora --pick) || fail "tintora --pick did not hand the pick over"
    sleep 0.5
    [ "$(frozen_views)" -eq 0 ] || fail "a pick started under the open dialog"
    [ "$(focused_window)" = "$app_pid 保存颜色" ] || fail "the dialog lost the keyboard to a waiting pick: $(focused_window)"
    press_key Escape
    wait_frozen
    pointer move 480 500
    sleep 0.2
    pointer click left
    wait_for '[ "$(frozen_views)" -eq 0 ]' "the pick after the dialog did not end"
    click_main $copy_web_x $copy_web_y
    expect_clipboard "#FF8000"
    [ "$(sqlite3 "$dir/store.lzd" 'SELECT COUNT(*) FROM Colors')" = 0 ] || fail "the library changed"
}

# check_pointer_left_out: the pointer is not in the picture. It rests on the orange
# window; a pick from outside, the pointer moved two pixels on (where the arrow would
# lie, were it in the picture), and Enter gives the orange.
check_pointer_left_out() {
    pointer move 480 500
    sleep 0.5
    (cd "$dir" && HOME=$dir ./tintora --pick) || fail "tintora --pick did not hand the pick over"
    wait_frozen
    pointer move 482 502
    sleep 0.2
    press_key Return
    wait_for '[ "$(frozen_views)" -eq 0 ]' "Enter did not pick from outside"
    click_main $copy_web_x $copy_web_y
    expect_clipboard "#FF8000"
}

# check_no_screenshots_left [name to ignore]: none of the portal's screenshots is left
# in the user's folders since the start mark.
check_no_screenshots_left() {
    local left
    left=$(find "$HOME" "$dir" -newer "$dir/start-mark" -type f \( -iname 'screenshot*' -o -iname '*.png' \) \
        ! -name "${1:-/}" 2>/dev/null || true)
    [ -z "$left" ] || fail "screenshots left behind: $left"
}

# check_measuring: 屏幕测距, a drag of 100 pixels on the frozen screen inverts exactly
# those pixels; 结束 brings the main window back where it was.
check_measuring() {
    local before x
    before=$(main_corner)
    click_main 325 216
    wait_for '[ "$(measuring_windows)" -eq 1 ]' "the measuring window did not appear"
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
    wait_for '[ "$(measuring_windows)" -eq 0 ]' "结束 did not close the measuring window"
    wait_for '[ "$(main_corner)" = "$before" ]' "the main window came back at $(main_corner), not at $before"
}

# check_title_drag: a drag on the title bar moves the window by as much (±3 px).
check_title_drag() {
    local x y nx ny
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
        [ $((ny - (y - 200))) -le 3 ] ||
        fail "the title-bar drag from $x,$y ended at $nx,$ny, not near $((x - 150)),$((y - 200))"
}

# check_box_says <text>: the open 提示 box's message (copied with Ctrl+C) holds the
# text; Enter closes it, and the main window is back at 1500,760 and opaque.
check_box_says() {
    local bx by bw bh bar
    read -r bx by bw bh <<<"$(window_rect "$app_pid" 提示)"
    # In the program's own frame, its title bar blue: the desktop's frame or Qt's would
    # offer minimise and maximise.
    shot
    bar=$(shot_colour $((bx + 5)) $((by + 5)))
    [ $((16#${bar:1:2})) -lt 100 ] && [ $((16#${bar:5:2})) -gt 120 ] ||
        fail "the box is not in the program's frame (its corner is $bar)"
    pointer move $((bx + 30)) $((by + bh - 20)) # the box's own, away from its button
    pointer click left
    press_key "Control_L c"
    wait_for "timeout 5 wl-paste -n 2>/dev/null | grep -qF \"$1\"" \
        "the box does not say '$1': $(timeout 5 wl-paste -n 2>/dev/null)"
    press_key Return
    wait_for '[ "$(windows_titled "$app_pid" 提示)" -eq 0 ]' "Enter did not close the box"
    [ "$(main_corner)" = "1500 760" ] || fail "the main window is not back where it was"
    shot
    [ "$(shot_colour 1600 900)" != "#0080FF" ] || fail "the main window stayed see-through after the refused pick"
}
