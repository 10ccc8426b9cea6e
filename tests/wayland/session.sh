# Shared by the Wayland end-to-end scripts, and all of their set-up: a headless Wayland
# desktop of their own (sway on wlroots' headless back end, pixman rendering, no input
# devices), the desktop portal with its wlroots screenshot back end and PipeWire, on a
# private session bus and runtime folder; a pointer played through the compositor's
# virtual-pointer interface, keys through its virtual keyboard (wtype); and the real
# application on it, native on Wayland.
#
# Sourced first thing by a script; it runs the script again where needed: as the user
# nobody when started as root (sway refuses to run as root), then inside a session bus
# of its own.
#   session.sh's caller: <script> <tintora> <wl_pointer> [more programs...]
set -euo pipefail

if [ "$(id -u)" -eq 0 ]; then
    id nobody >/dev/null 2>&1 || { echo "FAIL: no user 'nobody' to run the desktop as" >&2; exit 1; }
    home=$(mktemp -d)
    chown nobody "$home"
    chmod 700 "$home"
    status=0
    # What the scripts take from the caller's environment.
    pass=()
    for name in TINTORA_WL_DEBUG TINTORA_WL_KEEP TINTORA_WL_SCALES TINTORA_BENCH_RUNS TINTORA_CAPTURE; do
        [ -z "${!name:-}" ] || pass+=("$name=${!name}")
    done
    # The scripts and programs, where nobody can read them whatever folder the build is
    # in (a clone in a private folder), laid out as the build has them.
    stage=$home/stage
    mkdir -p "$stage/bin" "$stage/tests"
    cp "$(dirname "$0")"/*.sh "$(dirname "$0")"/*.js "$stage/"
    cp "$@" "$stage/bin/"
    [ ! -f "$(dirname "$1")/tintora.portable" ] || cp "$(dirname "$1")/tintora.portable" "$stage/bin/"
    [ ! -f "$(dirname "$1")/../tests/store-template.lzd" ] || cp "$(dirname "$1")/../tests/store-template.lzd" "$stage/tests/"
    # The sanitizers' settings too, their suppressions staged beside the scripts.
    for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
        value=${!name:-}
        [ -n "$value" ] || continue
        suppressions=$(sed -n 's/.*suppressions=\([^:]*\).*/\1/p' <<<"$value")
        if [ -n "$suppressions" ] && [ -f "$suppressions" ]; then
            cp "$suppressions" "$stage/$name.supp"
            value=${value/"$suppressions"/"$stage/$name.supp"}
        fi
        pass+=("$name=$value")
    done
    chown -R nobody "$stage"
    staged=()
    for program in "$@"; do staged+=("$stage/bin/$(basename "$program")"); done
    # From a folder nobody can enter: programs started there (a terminal) need to.
    cd "$home"
    runuser -u nobody -- env -i PATH="$PATH" HOME="$home" LANG=C.UTF-8 "${pass[@]}" \
        bash "$stage/$(basename "$0")" "${staged[@]}" || status=$?
    rm -rf "$home"
    exit $status
fi

if [ -z "${TINTORA_WL_BUS:-}" ]; then
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    status=0
    XDG_RUNTIME_DIR=$runtime TINTORA_WL_BUS=1 dbus-run-session -- bash "$0" "$@" || status=$?
    # The document portal's FUSE mount in the runtime folder can outlive the bus for a
    # while (its process ends on its own time, and a mount whose process is gone cannot
    # even be looked at): unmount it, or the folder stays.
    for _ in $(seq 50); do
        rm -rf "$runtime" 2>/dev/null && break
        fusermount3 -u -z "$runtime/doc" 2>/dev/null || fusermount -u -z "$runtime/doc" 2>/dev/null || true
        sleep 0.1
    done
    [ ! -e "$runtime" ] || { echo "FAIL: the session's runtime folder $runtime could not be removed" >&2; status=1; }
    # The portal's wlroots back end writes its screenshots to this fixed name.
    rm -f /tmp/out.png 2>/dev/null || true
    exit $status
fi

tintora=$1
wl_pointer=$2
unset DISPLAY WAYLAND_DISPLAY
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway
export QT_QPA_PLATFORM=wayland
pids=()
dir=$(mktemp -d)

cleanup() {
    [ -z "${pointer_in:-}" ] || exec {pointer_in}>&-
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$dir"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    # TINTORA_WL_KEEP=<folder>: the screen at the failure, to look at.
    [ -n "${TINTORA_WL_KEEP:-}" ] && failure_shot "$TINTORA_WL_KEEP/failure.png" 2>/dev/null
    [ -f "$dir/sway.log" ] && tail -n 20 "$dir/sway.log" >&2
    [ -f "$dir/app.log" ] && grep -av "^\[" "$dir/app.log" | tail -n 12 >&2
    exit 1
}

failure_shot() { grim "$1"; }

# wait_for <condition> <failure message>: polls a shell condition for up to 10 s.
wait_for() {
    for _ in $(seq 100); do
        eval "$1" && return 0
        sleep 0.1
    done
    fail "$2"
}

# start_desktop <outputs>: sway with that many headless outputs, 1920 x 1080 each; the
# caller sets their scales and places with `output`. With xwayland=enable, X programs
# run there too, on the X display sway gives its own children.
start_desktop() {
    cat >"$dir/sway.conf" <<CONF
default_border none
default_floating_border none
focus_follows_mouse no
# Honour a program's request to focus one of its windows (sway's default only marks it
# urgent); GNOME and KDE do so by default.
focus_on_window_activation smart
xwayland ${xwayland:-disable}
for_window [title="^Tintora"] floating enable
CONF
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=$1 \
        sway -c "$dir/sway.conf" >"$dir/sway.log" 2>&1 &
    pids+=($!)
    wait_for 'ls "$XDG_RUNTIME_DIR"/wayland-? >/dev/null 2>&1 && ls "$XDG_RUNTIME_DIR"/sway-ipc.* >/dev/null 2>&1' \
        "sway did not start"
    WAYLAND_DISPLAY=$(basename "$(ls "$XDG_RUNTIME_DIR"/wayland-? | head -n 1)")
    SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.* | head -n 1)
    export WAYLAND_DISPLAY SWAYSOCK
    wait_for 'swaymsg -t get_outputs >/dev/null 2>&1' "sway does not answer"
    # The portal and its screenshot back end are started by the bus when first asked;
    # they need to find this desktop, and PipeWire running.
    dbus-update-activation-environment WAYLAND_DISPLAY SWAYSOCK XDG_CURRENT_DESKTOP XDG_SESSION_TYPE
    pipewire >"$dir/pipewire.log" 2>&1 &
    pids+=($!)
    # Started here, before any test waits for it: on a busy machine the portal's first
    # start (with its back ends) has taken more than ten seconds.
    start_portal
}

# start_portal: the desktop portal started and answering. The first call starts it. On
# a loaded machine (the sanitizer build running beside it) its back ends take seconds,
# longer than gdbus introspect waits: ask with a long timeout, and again if that still
# runs out.
start_portal() {
    local tries
    for tries in 1 2 3; do
        timeout 90 gdbus call --session --timeout 60 --dest org.freedesktop.portal.Desktop \
            --object-path /org/freedesktop/portal/desktop --method org.freedesktop.DBus.Peer.Ping >/dev/null && break
        [ "$tries" -lt 3 ] || fail "the desktop portal did not start"
        sleep 1
    done
}

# output <name> <scale> <x> <y>: one output's scale and place in the layout.
output() {
    swaymsg output "$1" resolution 1920x1080 scale "$2" position "$3" "$4" >/dev/null
    [ -z "${pointer_in:-}" ] || pointer_layout
}

# The pointer's absolute positions are fractions of the layout's logical size.
pointer_layout() {
    echo "layout $(swaymsg -t get_outputs |
        jq -r '[([.[] | .rect.x + .rect.width] | max), ([.[] | .rect.y + .rect.height] | max)] | @tsv')" >&"$pointer_in"
}

# start_pointer: the virtual pointer, fed through pointer_in, and a keyboard; the layout's logical size
# is read from sway.
start_pointer() {
    mkfifo "$dir/pointer.in" "$dir/pointer.out"
    "$wl_pointer" <"$dir/pointer.in" >"$dir/pointer.out" &
    pids+=($!)
    exec {pointer_in}>"$dir/pointer.in"
    exec {pointer_out}<"$dir/pointer.out"
    pointer_layout
    # A keyboard that stays: each wtype below brings a virtual keyboard of its own and
    # takes it away again, and a seat left without any keyboard makes the program drop
    # its own, so that the next key would arrive before it has one again.
    wtype -s 100000000 &
    pids+=($!)
}

pointer() { # <command...>: one command to the pointer, then waits until it was handled
    echo "$*" >&"$pointer_in"
    echo sync >&"$pointer_in"
    local reply
    read -r -t 10 reply <&"$pointer_out" || fail "the pointer tool does not answer"
}

# colour_terminal <app id> <RRGGBB>: starts a terminal whose whole window is that colour.
colour_terminal() {
    cat >"$dir/$1.ini" <<INI
[main]
pad=0x0
[colors]
background=$2
INI
    foot -c "$dir/$1.ini" -a "$1" sh -c 'printf "\033[?25l"; exec sleep 1000' >/dev/null 2>&1 &
    pids+=($!)
}

# colour_window <app id> <RRGGBB>: such a terminal, shown.
colour_window() {
    colour_terminal "$1" "$2"
    wait_for "swaymsg -t get_tree | jq -e '.. | select(.app_id? == \"$1\")' >/dev/null" "the $1 window did not appear"
}

# window_rect <jq filter on a node>: x y w h of the first window that matches.
window_rect() {
    swaymsg -t get_tree | jq -r "[.. | select(.type? == \"con\" or .type? == \"floating_con\") | select($1)][0].rect
        | \"\(.x) \(.y) \(.width) \(.height)\"" 2>/dev/null
}

# launch_app <home>: a portable copy of the program in the fresh folder, started there
# with that home; its pid in app_pid. Each desktop then waits for its window its way.
launch_app() {
    cp "$tintora" "$dir/tintora"
    cp "$(dirname "$tintora")/tintora.portable" "$dir/"
    cp "$(dirname "$tintora")/../tests/store-template.lzd" "$dir/store.lzd"
    (cd "$dir" && HOME=$1 WAYLAND_DEBUG=${TINTORA_WL_DEBUG:-} exec ./tintora) >"$dir/app.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
}

# running_copies: how many processes run this session's copy of the program (its own
# folder's, never a copy of the user's or another test's).
running_copies() {
    local program n=0 p
    program=$(readlink -f "$dir/tintora")
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/exe" 2>/dev/null)" = "$program" ] && n=$((n + 1))
    done
    echo "$n"
}

# start_app: a copy of the program in the fresh folder, started there; its main window
# floated to the output's right bottom corner, out of the way of the targets.
start_app() {
    launch_app "$dir"
    wait_for "kill -0 $app_pid && [ \"\$(window_rect '.pid == $app_pid and .visible')\" != 'null null null null' ] &&
        [ -n \"\$(window_rect '.pid == $app_pid and .visible')\" ]" "the main window did not appear"
}

# main_rect: x y of the main window's corner, logical pixels of the layout.
main_corner() {
    local x y w h
    read -r x y w h <<<"$(window_rect ".pid == $app_pid and (.name | startswith(\"Tintora\"))")"
    echo "$x $y"
}

# click_main <x> <y>: a left click at a point of the main window (its own coordinates).
click_main() {
    local x y
    read -r x y <<<"$(main_corner)"
    pointer move $((x + $1)) $((y + $2))
    pointer click left
}

# The swatch and the 复制 buttons, in the main window's coordinates (its client area
# starts at 1,25 under its own title bar).
swatch_x=$((1 + 220 + 96 + 18))
swatch_y=$((25 + 4 + 104 + 17))
copy_web_x=$((1 + 9 + 147 + 24))
copy_web_y=$((25 + 127 + 25 + 11))

# expect_clipboard <text>
expect_clipboard() {
    local got=""
    for _ in $(seq 50); do
        got=$(wl-paste -n 2>/dev/null || true)
        [ "$got" = "$1" ] && return 0
        sleep 0.1
    done
    fail "clipboard holds '$got', expected '$1'"
}

# shot [output]: the screen (or one output, at its own scale) as grim sees it now, into
# $dir/shot.ppm; shot_colour <x> <y>: one of its pixels (device pixels of the
# screenshot) as #RRGGBB.
shot() { grim -t ppm ${1:+-o "$1"} "$dir/shot.ppm"; }
shot_colour() {
    convert "$dir/shot.ppm" -format "#%[hex:p{$1,$2}]" info: | cut -c1-7
}

# watch_portal: records the screenshot requests made from now on (dbus-monitor);
# portal_parent: the parent window named in the last one.
watch_portal() {
    dbus-monitor --session "interface=org.freedesktop.portal.Screenshot,member=Screenshot" >"$dir/portal.log" 2>&1 &
    pids+=($!)
    sleep 0.3
}
# (The whole line's string: mutter's handles are random printable characters, quotes and
# blanks among them.)
portal_parent() {
    grep -a -A1 "member=Screenshot" "$dir/portal.log" | grep -a '^ *string "' | tail -n 1 | sed 's/^ *string "\(.*\)"$/\1/'
}

# frozen_views: how many full-screen views of a frozen pick are shown.
frozen_views() {
    swaymsg -t get_tree | jq "[.. | select(.pid? == $app_pid and .name? == \"取色\" and .visible? == true)] | length"
}

# wait_frozen: until a frozen view is shown and has the keyboard, and a moment more:
# sway 1.10 gives a view the keyboard as it maps it, but input sent in the next moment
# may still go to no window (seen on Debian 13: a click after a motion never arrived).
wait_frozen() {
    wait_for "swaymsg -t get_tree | jq -e '[.. | select(.pid? == $app_pid and .name? == \"取色\" and .focused? == true)]
        | length > 0' >/dev/null" "the frozen view did not appear"
    sleep 0.3
}
