#!/usr/bin/env bash
# The session part of bench/wayland_freeze.sh on KDE Plasma: the benchmark on the KDE
# tests' desktop.
#   bench_freeze_kde.sh <bench_wayland_freeze> <wl_pointer> <kwin_shot> <colour_window>
source "$(dirname "$0")/kde_session.sh"
start_colour_desktop
# The pointer over the picture, where a pick from outside puts its crosshair.
start_pointer
pointer move 480 600
# Away from the build folder's marker (files under HOME), where the session's launcher
# for the program lets KWin trust it with its screenshots, as the installed one does.
cp "$tintora" "$dir/tintora"
(cd "$dir" && HOME=$dir ./tintora "${TINTORA_BENCH_RUNS:-15}")
