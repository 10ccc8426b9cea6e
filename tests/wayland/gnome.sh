#!/usr/bin/env bash
# The program on a headless GNOME Shell, native on Wayland, as a GNOME user has it:
# picks through the frozen view (two known colours and the pixel where they meet), Esc,
# measuring a known distance, the title-bar drag, a second start from the shell's
# launcher, no screenshot file left in the user's folders, the portal's question attached
# to our window; and, with no permission stored and GNOME's question left unanswered, a
# box that says the desktop did not allow the screenshot or did not answer, with the main
# window back.
#   gnome.sh <tintora> <wl_pointer>
source "$(dirname "$0")/gnome_session.sh"

start_colour_desktop
start_app
place_main 1500 760
watch_portal
touch "$dir/start-mark"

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

# Nothing of the portal's screenshots left in the user's folders, and the question
# would have been attached to our window.
left=$(find "$HOME" "$dir" -newer "$dir/start-mark" -type f \( -iname 'screenshot*' -o -iname '*.png' \) \
    ! -name 'shell-shot.png' 2>/dev/null || true)
[ -z "$left" ] || fail "screenshots left behind: $left"
! grep -q "Failed to associate portal window" "$dir/portal-gnome.log" ||
    fail "GNOME's portal could not attach its window to ours: $(grep -m1 'Failed to associate' "$dir/portal-gnome.log")"

# 屏幕测距: a drag of 100 pixels on the frozen screen inverts exactly those pixels.
before=$(main_corner)
click_main 325 216
wait_for '[ "$(shell_eval "global.tintoraTest.fullscreen($app_pid)")" -eq 1 ]' "the measuring window did not appear"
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
wait_for '[ "$(shell_eval "global.tintoraTest.fullscreen($app_pid)")" -eq 0 ]' "结束 did not close the measuring window"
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

# A second start from the shell's launcher, the window minimised: the running copy
# comes forward with the launcher's token, and the second copy ends.
shell_eval "global.tintoraTest.minimize($app_pid, 'Tintora')" >/dev/null
wait_for '[ -z "$(window_rect $app_pid Tintora)" ]' "the main window was not minimised"
copies() { pgrep -c -f "^./tintora$" || true; }
shell_eval "global.tintoraTest.launch('sh -c \"cd $dir && HOME=$dir exec ./tintora\"')" >/dev/null ||
    fail "the shell could not start a second copy"
wait_for '[ "$(shell_eval "global.tintoraTest.focused()")" = "$app_pid Tintora(朱砚) V1.1.2" ]' \
    "a second start did not bring the main window forward (focused: $(shell_eval 'global.tintoraTest.focused()'))"
wait_for '[ "$(copies)" -eq 1 ]' "the second copy did not end"

# No permission stored and GNOME's question left unanswered: after the portal gives up,
# the box says the desktop did not allow the screenshot or did not answer, and the main
# window is back.
screenshot_permission "" unset
place_main 1500 760
click_main $swatch_x $swatch_y
# GNOME 48 gives up after 25 s; GNOME 43 asks for ever, and the program withdraws its
# request after a minute.
for _ in $(seq 90); do
    [ "$(windows_titled "$app_pid" 提示)" -eq 1 ] && break
    sleep 1
done
[ "$(windows_titled "$app_pid" 提示)" -eq 1 ] || fail "no box after GNOME's question went unanswered"
[ "$(frozen_views)" -eq 0 ] || fail "a frozen view opened without a picture"
# GNOME 43 keeps its question up even after the request is withdrawn: the user says no.
if [ "$(shell_eval 'global.tintoraTest.modals()')" -gt 0 ]; then
    press_key Escape
    wait_for '[ "$(shell_eval "global.tintoraTest.modals()")" -eq 0 ]' "GNOME's question did not close on Esc"
fi
read -r bx by bw bh <<<"$(window_rect "$app_pid" 提示)"
pointer move $((bx + 30)) $((by + bh - 20)) # the box's own, away from its button
pointer click left
press_key "Control_L c"
wait_for 'timeout 5 wl-paste -n 2>/dev/null | grep -q "桌面没有允许截屏，或没有等到回答"' \
    "the box does not say the desktop did not allow it or did not answer: $(timeout 5 wl-paste -n 2>/dev/null)"
press_key Return
wait_for '[ "$(windows_titled "$app_pid" 提示)" -eq 0 ]' "Enter did not close the box"
[ "$(main_corner)" = "1500 760" ] || fail "the main window is not back where it was"
shot
[ "$(shot_colour 1600 900)" != "#0080FF" ] || fail "the main window stayed see-through after the refused pick"

# Installed (no portable marker beside it, its launcher where the desktop finds it), the
# program registers under the launcher's id where the portal offers that (1.19 and
# later): the permission stored for that id alone lets it pick, without a question.
if gdbus introspect --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop |
    grep -q org.freedesktop.host.portal.Registry; then
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    id=example.tintora.Tintora
    mkdir -p "$HOME/.local/share/applications" "$dir/installed"
    cp "$tintora" "$dir/installed/tintora"
    cp "$(dirname "$tintora")/../tests/store-template.lzd" "$dir/installed/store.lzd"
    printf '[Desktop Entry]\nType=Application\nName=Tintora\nExec=%s\nTerminal=false\n' \
        "$dir/installed/tintora" >"$HOME/.local/share/applications/$id.desktop"
    screenshot_permission "" no
    screenshot_permission "$id" yes
    dbus-monitor --session "interface=org.freedesktop.host.portal.Registry" >"$dir/registry.log" 2>&1 &
    pids+=($!)
    # The portal learns of a new launcher through a file monitor: a moment for that.
    sleep 1
    (cd "$dir/installed" && exec ./tintora) >"$dir/app.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    wait_for "kill -0 $app_pid && [ -n \"\$(window_rect $app_pid Tintora)\" ]" "the installed program's window did not appear"
    place_main 1500 760
    pick 480 500
    expect_clipboard "#FF8000"
    grep -q "string \"$id\"" "$dir/registry.log" || fail "the installed program did not register as $id"
    echo "registered at the portal as $id"
else
    echo "this portal has no registry for host programs: the program goes on unregistered"
fi
echo "GNOME: ok"
