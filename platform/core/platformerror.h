// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <stdexcept>

// An error raised by the platform layer inside a handler; the application
// object shows its message in the error box and the event loop goes on.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
