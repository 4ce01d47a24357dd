// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <xcb/xcb.h>

#include <cstdint>

namespace testsupport {

// Counts the bells the X server rings, whichever client asks for them: the
// keyboard extension tells each client that selects its bell notifications.
class BellCounter {
public:
    BellCounter();
    ~BellCounter();
    BellCounter(const BellCounter &) = delete;
    BellCounter &operator=(const BellCounter &) = delete;

    // False when the X server cannot report bells (it lacks the keyboard
    // extension), so that a count of none would mean nothing.
    bool isListening() const { return m_listening; }
    static constexpr const char *NotListening = "the X server reports no bells: it lacks the XKEYBOARD extension (Debian package xvfb)";

    // The bells rung since the last call, this program's up to now included.
    int takeBells();

private:
    xcb_connection_t *m_connection;
    bool m_listening = false;
    uint8_t m_eventBase = 0;
};

} // namespace testsupport
