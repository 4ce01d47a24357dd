// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>

// Blocks the calling thread until `deadline` on the monotonic clock, so that
// a change of the wall clock does not stretch the wait, an interrupted or
// early wake-up does not shorten it and a signal does not lengthen it. While
// it blocks, the window thread handles no input and no repaint.
void sleepUntil(std::chrono::steady_clock::time_point deadline);
