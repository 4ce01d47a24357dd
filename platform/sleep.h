#pragma once

// Blocks the calling thread for the given number of milliseconds, measured on
// the monotonic clock so a change of the wall clock does not stretch it. While
// it blocks, the window thread handles no input and no repaint.
void sleepMilliseconds(int milliseconds);
