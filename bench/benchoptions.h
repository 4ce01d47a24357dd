// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QCommandLineParser>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <errno.h>
#include <string>
#include <vector>

// What the benchmarks share: their options, their clock, the median of a
// series, the verdict beside a target, and how they give up.

// Ends the benchmark with a message naming it.
[[noreturn]] inline void fail(const std::string &message)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
    std::exit(EXIT_FAILURE);
}

// Milliseconds on the monotonic clock.
inline double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The middle value, or the mean of the two middle ones; 0 for no values.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline const char *verdict(bool met)
{
    return met ? "ok" : "MISSED";
}

// The value of a command-line option that must be a positive whole number;
// anything else ends the benchmark with a message.
inline int positiveOption(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < 1)
        fail("--" + option.names().constFirst().toStdString() + " needs a positive number");
    return value;
}
