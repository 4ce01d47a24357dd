// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QCommandLineParser>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <errno.h>
#include <string>
#include <vector>

// What the benchmarks share: their options, their clock, the median of a
// series, the verdict beside a target, the figures they report, and how they
// give up.
//
// Every benchmark writes its figures to standard output, one JSON object a
// line, for scripts (scripts/bench_table.py makes the README's tables of
// them), and its account for the reader to standard error:
//   {"bench":"picture_bench","figure":"full_decode_median","value":132.231,
//    "unit":"us","max":2000,"met":true}
// "case" names the conditions of a figure that a benchmark measures under
// several (a tempo, a load, a session); "max" or "min" is the target, and
// "met" says whether the figure meets it. A yes/no figure has the unit
// "bool" and the value 1 or 0.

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

// What a figure is held to: at most or at least a limit, or nothing.
struct Target {
    enum Bound { None, AtMost, AtLeast };
    Bound bound = None;
    double limit = 0;

    bool metBy(double value) const { return bound == None || (bound == AtMost ? value <= limit : value >= limit); }
};

inline Target atMost(double limit)
{
    return {Target::AtMost, limit};
}

inline Target atLeast(double limit)
{
    return {Target::AtLeast, limit};
}

namespace benchdetail {

// A JSON string of plain text: the benchmarks' names, cases and units.
inline std::string jsonString(const std::string &text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (static_cast<unsigned char>(c) >= 0x20)
            quoted += c;
    }
    return quoted + '"';
}

// A number in JSON, which has no infinity nor NaN: a figure without a
// value is null.
inline std::string jsonNumber(double value)
{
    if (!std::isfinite(value))
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

} // namespace benchdetail

// Writes one figure as a line of JSON on standard output (see above). An
// empty `figureCase` leaves the case out.
inline void reportFigure(const std::string &figure, double value, const char *unit, Target target = {}, const std::string &figureCase = {})
{
    using namespace benchdetail;
    std::string line = "{\"bench\":" + jsonString(program_invocation_short_name);
    if (!figureCase.empty())
        line += ",\"case\":" + jsonString(figureCase);
    line += ",\"figure\":" + jsonString(figure) + ",\"value\":" + jsonNumber(value) + ",\"unit\":" + jsonString(unit);
    if (target.bound != Target::None) {
        line += std::string(target.bound == Target::AtMost ? ",\"max\":" : ",\"min\":") + jsonNumber(target.limit);
        line += std::string(",\"met\":") + (std::isfinite(value) && target.metBy(value) ? "true" : "false");
    }
    std::printf("%s}\n", line.c_str());
    std::fflush(stdout);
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
