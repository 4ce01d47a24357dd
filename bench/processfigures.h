// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

// What the benchmark's own process holds, read from the kernel and the C
// library: the figures a soak watches for growth.

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Resident memory in KiB (VmRSS in /proc/self/status), or -1.
inline long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

// The bytes the heap has handed out and not had back. Unlike resident
// memory, it shows a leak of a few bytes at a time.
inline long heapInUseBytes()
{
    return long(mallinfo2().uordblks);
}

// The open file descriptors, not counting the one that lists them.
inline long openDescriptors()
{
    long count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count - 1;
}
