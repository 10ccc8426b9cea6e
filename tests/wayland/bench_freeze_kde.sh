#!/usr/bin/env bash
# The session part of bench/wayland_freeze.sh on KDE Plasma: the benchmark on the KDE
# tests' desktop.
#   bench_freeze_kde.sh <bench_wayland_freeze> <wl_pointer> <kwin_shot> <colour_window>
source "$(dirname "$0")/kde_session.sh"
start_colour_desktop
# The pointer over the picture, where a pick from outside puts its crosshair.
start_pointer
pointer move 480 600
cp "$tintora" "$dir/bench" # away from the build folder's marker: files under HOME
(cd "$dir" && HOME=$dir ./bench "${TINTORA_BENCH_RUNS:-15}")
