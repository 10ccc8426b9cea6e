# A headless GNOME Shell session in place of sway, for the scripts that source this
# instead of session.sh: the same user, bus, runtime folder and helpers, with the parts
# that talk to the desktop done GNOME's way. The shell runs a small extension of ours
# (gnome-test-helpers.js) that plays the pointer and keys and reports where windows are,
# reached through org.gnome.Shell.Eval.
#   caller: <script> <tintora> <wl_pointer>
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
export XDG_CURRENT_DESKTOP=GNOME

# shell_eval <javascript>: runs it in the shell; prints its value (a string's text).
shell_eval() {
    local reply
    reply=$(timeout 30 gdbus call --session --timeout 20 --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.gnome.Shell.Eval "$1" 2>&1) || { echo "$reply" >&2; return 1; }
    [[ "$reply" == "(true, "* ]] || { echo "the shell refused $1: $reply" >&2; return 1; }
    reply=${reply#"(true, '"}
    reply=${reply%"')"}
    [ -z "$reply" ] || jq -r . <<<"$reply"
}

gnome_version() { gnome-shell --version | grep -o '[0-9][0-9]*' | head -n 1; }

# start_desktop: the shell on one virtual 1920 x 1080 monitor, its overview closed; the
# portal's GNOME back end started by us, its messages in $dir/portal-gnome.log.
start_desktop() {
    local uuid=tintora-test@tintora.example version
    local extension=$HOME/.local/share/gnome-shell/extensions/$uuid
    version=$(gnome_version)
    mkdir -p "$extension"
    printf '{"uuid": "%s", "name": "Tintora tests", "description": "Drives the shell for Tintora'"'"'s tests",
 "shell-version": ["%s"]}\n' "$uuid" "$version" >"$extension/metadata.json"
    if [ "$version" -ge 45 ]; then
        {
            echo "import Clutter from 'gi://Clutter';"
            echo "import Gio from 'gi://Gio';"
            echo "import GLib from 'gi://GLib';"
            echo "import * as Main from 'resource:///org/gnome/shell/ui/main.js';"
            echo "import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';"
            cat "$(dirname "${BASH_SOURCE[0]}")/gnome-test-helpers.js"
            echo "export default class TintoraTest extends Extension {"
            echo "    enable() { installTintoraTest(Clutter, Gio, GLib, Main); }"
            echo "    disable() {}"
            echo "}"
        } >"$extension/extension.js"
    else
        {
            cat "$(dirname "${BASH_SOURCE[0]}")/gnome-test-helpers.js"
            echo "function init() {}"
            echo "function enable() { installTintoraTest(imports.gi.Clutter, imports.gi.Gio, imports.gi.GLib, imports.ui.main); }"
            echo "function disable() {}"
        } >"$extension/extension.js"
    fi
    gsettings set org.gnome.shell disable-user-extensions false
    gsettings set org.gnome.shell enabled-extensions "['$uuid']"
    # Event sounds make the shell hang at its end waiting on PipeWire; the hot corner
    # would open the overview when the pointer passes the top left corner.
    gsettings set org.gnome.desktop.sound event-sounds false
    gsettings set org.gnome.desktop.interface enable-hot-corners false

    # The shell stops at start without a system bus: a private one, with no services.
    dbus-daemon --session --nofork --print-address=3 3>"$dir/system-bus.address" >/dev/null 2>&1 &
    pids+=($!)
    wait_for '[ -s "$dir/system-bus.address" ]' "the stand-in system bus did not start"
    DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$dir/system-bus.address")
    export DBUS_SYSTEM_BUS_ADDRESS WAYLAND_DISPLAY=wayland-0
    dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE DBUS_SYSTEM_BUS_ADDRESS
    pipewire >"$dir/pipewire.log" 2>&1 &
    pids+=($!)
    gnome-shell --headless --wayland --no-x11 --wayland-display=wayland-0 --virtual-monitor 1920x1080 \
        >"$dir/shell.log" 2>&1 &
    shell_pid=$!
    pids+=("$shell_pid")
    for _ in $(seq 300); do
        [ "$(shell_eval 'global.tintoraTest.ready()' 2>/dev/null)" = true ] && break
        kill -0 "$shell_pid" 2>/dev/null || { tail -n 20 "$dir/shell.log" >&2; fail "GNOME Shell ended at start"; }
        sleep 0.1
    done
    [ "$(shell_eval 'global.tintoraTest.ready()')" = true ] || fail "GNOME Shell did not get ready"

    # Started before the shell could take screenshots (GNOME 48 asks the portal for its
    # settings at start), the back end offers no screenshots: end that one first.
    local early
    early=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID org.freedesktop.impl.portal.desktop.gnome 2>/dev/null |
        grep -o '[0-9][0-9]*' | tail -n 1 || true)
    if [ -n "$early" ]; then
        kill "$early"
        wait_for '! gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.NameHasOwner org.freedesktop.impl.portal.desktop.gnome | grep -q true' \
            "GNOME's early portal back end did not end"
    fi
    /usr/libexec/xdg-desktop-portal-gnome >"$dir/portal-gnome.log" 2>&1 &
    pids+=($!)
    # Asked without starting it: a call to the name would have the bus start another copy.
    wait_for 'gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.freedesktop.impl.portal.desktop.gnome | grep -q true' \
        "GNOME's portal back end did not start"
    start_portal
}

# start_colour_desktop: the shell with the screenshot permission stored for unregistered
# programs, and two terminals, #FF8000 and #0080FF, meeting at x = 960 below the top bar.
start_colour_desktop() {
    start_desktop
    screenshot_permission "" yes
    echo "GNOME Shell $(gnome_version)"
    colour_window left ff8000 0 100 960 900
    colour_window right 0080ff 960 100 960 900
}

# screenshot_permission <app id> yes|no|unset: what GNOME has stored for that program.
screenshot_permission() {
    local store=(gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore
        --object-path /org/freedesktop/impl/portal/PermissionStore)
    if [ "$2" = unset ]; then
        "${store[@]}" --method org.freedesktop.impl.portal.PermissionStore.DeletePermission \
            screenshot screenshot "$1" >/dev/null 2>&1 || true
    else
        "${store[@]}" --method org.freedesktop.impl.portal.PermissionStore.SetPermission \
            screenshot true screenshot "$1" "['$2']" >/dev/null
    fi
}

# The pointer and keys, as session.sh's pointer tool and wtype are used.
start_pointer() { :; }
pointer() { # move <x> <y> | click|press|release left|right
    case $1 in
        move) shell_eval "global.tintoraTest.move($2, $3)" >/dev/null ;;
        press) shell_eval "global.tintoraTest.button('$2', true)" >/dev/null ;;
        release) shell_eval "global.tintoraTest.button('$2', false)" >/dev/null ;;
        click) shell_eval "global.tintoraTest.button('$2', true); global.tintoraTest.button('$2', false)" >/dev/null ;;
    esac || fail "the shell did not take: pointer $*"
    sleep 0.05
}
press_key() { shell_eval "global.tintoraTest.key('$1')" >/dev/null || fail "the shell did not take the key $1"; sleep 0.05; }

# window_rect <pid> <title start>: x y w h, or nothing.
window_rect() { shell_eval "global.tintoraTest.rect($1, '$2')"; }
windows_titled() { shell_eval "global.tintoraTest.count($1, '$2')"; }
# close_window <pid> <title start>: closed as the desktop closes a window.
close_window() { shell_eval "global.tintoraTest.close($1, '$2')" >/dev/null; }
main_corner() {
    local x y w h
    read -r x y w h <<<"$(window_rect "$app_pid" Tintora)"
    echo "$x $y"
}

start_app() {
    launch_app "$dir"
    wait_for "kill -0 $app_pid && [ -n \"\$(window_rect $app_pid Tintora)\" ]" "the main window did not appear"
}

# place_main <x> <y>: the main window's corner there.
place_main() {
    wait_for "[ \"\$(shell_eval \"global.tintoraTest.place($app_pid, 'Tintora', $1, $2)\")\" = true ]" \
        "the main window was not moved to $1,$2"
}

# colour_window <app id> <RRGGBB> <x> <y> <w> <h>: a terminal filled with that colour there.
colour_window() {
    colour_terminal "$1" "$2"
    wait_for "[ \"\$(shell_eval \"global.tintoraTest.placeApp('$1', $3, $4, $5, $6)\")\" = true ]" \
        "the $1 window did not appear"
}

# shot: the screen as the shell shows it, into $dir/shot.ppm (for shot_colour).
shot() {
    gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
        --method org.gnome.Shell.Screenshot.Screenshot false false "$dir/shell-shot.png" >/dev/null ||
        fail "the shell took no screenshot"
    convert "$dir/shell-shot.png" "$dir/shot.ppm"
}

failure_shot() {
    gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
        --method org.gnome.Shell.Screenshot.Screenshot false false "$1" >/dev/null
    [ ! -f "$dir/shell.log" ] || cp "$dir/shell.log" "$dir/portal-gnome.log" "$dir/app.log" "$dir/portal.log" "$dir/registry.log" "$(dirname "$1")/" 2>/dev/null
}

# measuring_windows: how many of the program's windows cover the screen.
measuring_windows() { shell_eval "global.tintoraTest.fullscreen($app_pid)"; }
frozen_views() { windows_titled "$app_pid" 取色; }
# focused_window: "<pid> <title>" of the window with the keyboard.
focused_window() { shell_eval 'global.tintoraTest.focused()'; }
# wait_frozen: until a frozen view is shown, and has the keyboard where the shell gives
# it (GNOME 48 does not always focus a window of a program started without a launcher).
wait_frozen() {
    wait_for '[ "$(frozen_views)" -ge 1 ]' "the frozen view did not appear"
    for _ in $(seq 30); do
        [ "$(shell_eval 'global.tintoraTest.focused()')" = "$app_pid 取色" ] && break
        sleep 0.1
    done
    sleep 0.3
}

# check_picture_source: the picture came from the portal, told our window.
check_picture_source() {
    [[ "$(portal_parent)" == wayland:?* ]] || fail "the portal was told the parent '$(portal_parent)'"
}
