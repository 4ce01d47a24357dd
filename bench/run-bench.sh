#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Builds the benchmarks in Release and runs them on a private desktop (Xvfb
# with openbox, as the GUI tests use, or for those named wayland_* a private
# headless weston), so that no other window or input disturbs the figures.
# Usage: bench/run-bench.sh [NAME [OPTION...]]
#   Without NAME every benchmark runs with its default options; with NAME
#   (e.g. trainer_bench) only that one runs, with the options given.
# The build directory is build-bench, or $BENCH_BUILD_DIR if set.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DMAYATNITSA_BENCH=ON >/dev/null
cmake --build "$build"

session_of() {
    case $1 in
    wayland_*) echo "$root/tests/wayland_session.sh" ;;
    *) echo "$root/tests/with-desktop.sh" ;;
    esac
}

if [ $# -gt 0 ]; then
    name=$1
    shift
    exec "$(session_of "$name")" "$build/bench/$name" "$@"
fi
# One X desktop for the benchmarks of X11, each run in turn, then a Wayland
# session for each of those of Wayland.
status=0
"$root/tests/with-desktop.sh" sh -c 'status=0; for bench in "$1"/bench/*_bench; do case ${bench##*/} in wayland_*) continue ;; esac; echo "== ${bench##*/}"; "$bench" || status=1; done; exit $status' sh "$build" || status=1
for bench in "$build"/bench/wayland_*_bench; do
    echo "== ${bench##*/}"
    "$(session_of "${bench##*/}")" "$bench" || status=1
done
exit "$status"
