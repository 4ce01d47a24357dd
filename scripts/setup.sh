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

build_packages="cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libjpeg-dev libxcb1-dev qt6-base-private-dev libwayland-dev libxcb-screensaver0-dev wayland-protocols"
# The fonts the windows draw with: Liberation, which the layouts' fonts are
# matched to (Latin, Cyrillic, Greek), and the fall-backs that draw a phrase
# in another script: DejaVu (Arabic, Hebrew), WenQuanYi Micro Hei (Chinese,
# Japanese, full-width forms) and Lohit Devanagari.
font_packages="fonts-liberation fonts-dejavu-core fonts-wqy-microhei fonts-lohit-deva"
# Qt's own texts in Russian (context menus, standard buttons).
run_packages="xdg-utils qt6-wayland qt6-translations-l10n"
test_packages="qt6-translations-l10n xvfb openbox x11-utils xdotool stress-ng libxcb-damage0-dev libxcb-res0-dev libxcb-xkb-dev clang libclang-rt-14-dev dpkg-dev desktop-file-utils appstream qt6-wayland weston at-spi2-core dbus python3-pyatspi lintian reuse python3-debian man-db groff-base xdg-desktop-portal xdg-desktop-portal-gtk libglib2.0-bin gsettings-desktop-schemas sway orca speech-dispatcher locales gnome-session-bin x11-xserver-utils kwin-wayland kwin-style-breeze procps gnome-shell mutter gjs"

packages="$build_packages $font_packages"
if [ "$mode" = run ]; then packages="$packages $run_packages"; else packages="$packages $test_packages"; fi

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
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DMAYATNITSA_BENCH=OFF
    cmake --build build
    exec ./build/app/mayatnitsa
fi

# The whole suite under the address and undefined-behaviour sanitizers first;
# any report fails the test it shows up in.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMAYATNITSA_SANITIZE=ON -DMAYATNITSA_BENCH=OFF
cmake --build build-sanitize
(cd build-sanitize && ctest --output-on-failure --timeout 300)

# A bounded run of each fuzz target, built with clang's libFuzzer.
CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAYATNITSA_FUZZ=ON -DMAYATNITSA_BENCH=OFF
cmake --build build-fuzz --target picture_fuzz integertext_fuzz acceleratortext_fuzz
(cd build-fuzz && ctest --output-on-failure -L fuzz)

# Last, the suite on the optimised build, whose summary ends the run.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-test
cd build-test
ctest --output-on-failure --timeout 300 --no-label-summary
