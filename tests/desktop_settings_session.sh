#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Runs a test on a desktop whose settings the XDG desktop portal hands out as
# on GNOME: with-desktop.sh's private session bus starts the portal and its
# GTK back-end on demand, and both, like `gsettings`, keep the settings in a
# key file of their own that the back-end watches for changes. The test
# itself runs without the GNOME desktop name, so that Qt gives it the same
# look as every other test.
# Usage: desktop_settings_session.sh COMMAND [ARGUMENT...]
set -eu

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT INT TERM
# The bus passes this environment to the services it starts.
XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$config \
    "$(dirname "$0")/with-desktop.sh" env -u XDG_CURRENT_DESKTOP "$@"
