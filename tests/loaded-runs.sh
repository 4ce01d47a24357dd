#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Runs the whole suite of a build several times in a row, as the test
# command runs it, on a two-core machine with both cores kept busy, to find
# the tests that fail on a loaded machine, and says how many runs failed and
# which tests failed in them. It builds nothing: give it a build directory in
# which the tests are built. The suite and the load share two of the CPUs
# this script may use, so a machine with more cores is loaded as a two-core
# one would be. The load is stress-ng with one worker per core and a time
# limit of its own; it is stopped when the runs end, or when the script is
# interrupted.
# Usage: tests/loaded-runs.sh BUILD_DIR [RUNS]   (three runs by default)
set -eu

build=${1:?usage: $0 BUILD_DIR [RUNS]}
runs=${2:-3}
command -v stress-ng >/dev/null || { echo "loaded-runs: stress-ng is missing; install the Debian package stress-ng" >&2; exit 1; }
[ -f "$build/CTestTestfile.cmake" ] || { echo "loaded-runs: $build is no build directory with tests" >&2; exit 1; }
build=$(cd "$build" && pwd)

# The first two CPUs of this process's affinity list ("0-14", "3,5-7").
cores=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{ last = ($2 == "") ? $1 : $2; for (c = $1; c <= last; c++) print c }' | head -n 2 | paste -sd, -)

logs=$(mktemp -d)
cleanup() {
    [ -n "${load_pid:-}" ] && kill "$load_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM

# Two CPU workers, one per core, for at most half an hour a run whatever
# happens to this script.
taskset -c "$cores" stress-ng --cpu 2 --timeout "$((runs * 1800))s" --quiet &
load_pid=$!

failed_runs=0
: >"$logs/failures"
for run in $(seq "$runs"); do
    status=0
    (cd "$build" && taskset -c "$cores" ctest --timeout 300 --output-on-failure) >"$logs/run-$run.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        failed_runs=$((failed_runs + 1))
        # ctest lists the failed tests of its last run, one "number:name" a line.
        failed=$(cut -d: -f2 "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | tr '\n' ' ')
        echo "run $run: failed: ${failed:-(ctest exited with $status)}"
        for test in $failed; do echo "$test" >>"$logs/failures"; done
    else
        echo "run $run: passed"
    fi
done

kill "$load_pid" 2>/dev/null || true
wait "$load_pid" 2>/dev/null || true
load_pid=

echo "loaded-runs: $failed_runs of $runs runs failed, on CPUs $cores"
if [ -s "$logs/failures" ]; then
    echo "loaded-runs: failures by test:"
    sort "$logs/failures" | uniq -c | sort -rn
fi
echo "loaded-runs: the output of each run is in $logs"
[ "$failed_runs" -eq 0 ]
