#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Installs what the program needs on Debian 12, builds it, and then either
# starts it (run) or runs the whole test suite (test). The scripts that make
# the pictures and test data need tools of their own, which they name.
# Usage: scripts/setup.sh run|test
set -eu

mode=${1:-}
case "$mode" in
run | test) ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

cd "$(dirname "$0")/.."

if [ "$(id -u)" -eq 0 ]; then as_root=; else as_root=sudo; fi

# The packages of this command, from the list it shares with the tests.
packages=$(awk -v mode="$mode" '/^#/ || !/:/ { next } { split($0, line, ":"); if ((" " line[1] " ") ~ (" " mode " ")) print line[2] }' scripts/packages.txt)

missing=
for package in $packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $package"
done
if [ -n "$missing" ]; then
    $as_root apt-get update -q
    # sudo resets the environment, so the variable goes through env.
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi

if [ "$mode" = run ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build
    exec ./build/app/mayatnitsa
fi

# All C++ code in the one format .clang-format describes.
find app trainer info platform resources tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run -Werror

# Every configuration the suite builds treats a compiler warning as an
# error.
werror=-DCMAKE_COMPILE_WARNING_AS_ERROR=ON

# The whole suite under the address and undefined-behaviour sanitizers first;
# any report fails the test it shows up in.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMAYATNITSA_SANITIZE=ON -DBUILD_TESTING=ON $werror
cmake --build build-sanitize
(cd build-sanitize && ctest --output-on-failure --timeout 300)

# A bounded run of each fuzz target, built with clang's libFuzzer.
CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAYATNITSA_FUZZ=ON -DBUILD_TESTING=ON $werror
cmake --build build-fuzz --target picture_fuzz integertext_fuzz acceleratortext_fuzz
(cd build-fuzz && ctest --output-on-failure -L fuzz)

# Last, the suite on the optimised build, whose summary ends the run; the
# one-minute soaks among its tests run the soak benchmark.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DMAYATNITSA_BENCH=ON $werror
cmake --build build-test
cd build-test
ctest --output-on-failure --timeout 300 --no-label-summary
