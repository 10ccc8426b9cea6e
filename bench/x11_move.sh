#!/usr/bin/env bash
# One eyedropper move on a real X server against its floor, all in one run: a private
# Xvfb, a busy loop on the other core (an idle core sleeps between requests and makes
# every round trip look five times dearer), then bench_refresh's X11 rows, each the
# median of several repetitions.
#   bench/x11_move.sh [build folder]        (default: build)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
dir=$(mktemp -d)
pids=()
trap 'for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done; rm -rf "$dir"' EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset 3>"$dir/display" >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 50); do [ -s "$dir/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$dir/display")" XDG_RUNTIME_DIR=$dir
sh -c 'while :; do :; done' &
pids+=("$!")
xdotool mousemove 900 500

TINTORA_BENCH_X11=1 "$build/bin/bench_refresh" --benchmark_filter='X11' \
    --benchmark_repetitions="${REPETITIONS:-7}" --benchmark_report_aggregates_only=true \
    --benchmark_min_time="${MIN_TIME:-0.5}"
