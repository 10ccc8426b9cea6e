#!/usr/bin/env bash
# The session part of bench/wayland_freeze.sh on GNOME Shell: the benchmark on the
# GNOME tests' desktop, the screenshot permission granted ahead.
#   bench_freeze_gnome.sh <bench_wayland_freeze> <wl_pointer>
source "$(dirname "$0")/gnome_session.sh"
start_desktop
screenshot_permission "" yes
echo "GNOME Shell $(gnome_version)"
colour_window left ff8000 0 100 960 900
colour_window right 0080ff 960 100 960 900
cp "$tintora" "$dir/bench" # away from the build folder's marker: files under HOME
(cd "$dir" && HOME=$dir ./bench "${TINTORA_BENCH_RUNS:-15}")
