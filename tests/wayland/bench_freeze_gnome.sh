#!/usr/bin/env bash
# The session part of bench/wayland_freeze.sh on GNOME Shell: the benchmark on the
# GNOME tests' desktop, the screenshot permission granted ahead.
#   bench_freeze_gnome.sh <bench_wayland_freeze> <wl_pointer>
source "$(dirname "$0")/gnome_session.sh"
start_colour_desktop
# The pointer over the picture, where a pick from outside puts its crosshair.
pointer move 480 600
cp "$tintora" "$dir/bench" # away from the build folder's marker: files under HOME
(cd "$dir" && HOME=$dir ./bench "${TINTORA_BENCH_RUNS:-15}")
