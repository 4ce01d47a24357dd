#include "sleep.h"

#include <chrono>
#include <thread>

void sleepMilliseconds(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    // Sleeping until a deadline on the steady clock keeps an interrupted or
    // early wake-up from shortening the wait and a signal from lengthening it.
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds));
}
