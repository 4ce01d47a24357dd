#!/bin/sh
# Builds the benchmarks in Release and runs them on a private desktop (Xvfb
# with openbox, as the GUI tests use), so that no other window or input
# disturbs the figures.
# Usage: bench/run-bench.sh [NAME [OPTION...]]
#   Without NAME every benchmark runs with its default options; with NAME
#   (e.g. trainer_bench) only that one runs, with the options given.
# The build directory is build-bench, or $BENCH_BUILD_DIR if set.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DMAYATNITSA_BENCH=ON >/dev/null
cmake --build "$build"

if [ $# -gt 0 ]; then
    name=$1
    shift
    exec "$root/tests/with-desktop.sh" "$build/bench/$name" "$@"
fi
# One desktop for all benchmarks, each run in turn.
exec "$root/tests/with-desktop.sh" sh -c 'status=0; for bench in "$1"/bench/*_bench; do echo "== ${bench##*/}"; "$bench" || status=1; done; exit $status' sh "$build"
