#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Builds the benchmarks in Release and runs them on a private desktop (Xvfb
# with openbox, as the GUI tests use), so that no other window or input
# disturbs the figures; the soak runs a second time on a private headless
# weston.
# Usage: bench/run-bench.sh [--wayland] [NAME [OPTION...]]
#   Without NAME every benchmark runs with its default options; with NAME
#   (e.g. trainer_bench) only that one runs, with the options given, on X11,
#   or with --wayland on Wayland.
# The figures go to standard output as JSON lines (scripts/bench_table.py
# makes tables of them), everything else to standard error.
# The build directory is build-bench, or $BENCH_BUILD_DIR if set.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}
x11_session=$root/tests/with-desktop.sh
wayland_session=$root/tests/wayland_session.sh

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DMAYATNITSA_BENCH=ON >/dev/null
cmake --build "$build" >&2

session=$x11_session
if [ "${1:-}" = --wayland ]; then
    session=$wayland_session
    shift
fi
if [ $# -gt 0 ]; then
    name=$1
    shift
    exec "$session" "$build/bench/$name" "$@"
fi
# One X desktop for every benchmark in turn, then the soak on Wayland.
status=0
"$x11_session" sh -c 'status=0; for bench in "$1"/bench/*_bench; do echo "== ${bench##*/}" >&2; "$bench" || status=1; done; exit $status' sh "$build" || status=1
echo "== soak_bench on Wayland" >&2
"$wayland_session" "$build/bench/soak_bench" || status=1
exit "$status"
