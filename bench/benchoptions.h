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
// line, for scripts (scripts/bench_table.py makes the tables of
// doc/benchmarks.md of them), and its account for the reader to standard
// error:
//   {"bench":"picture_bench","figure":"full_decode_median","value":132.231,
//    "unit":"us","max":2000,"met":true}
// "case" names the conditions of a figure that a benchmark measures under
// several (a tempo, a load, a session). Every figure says what it is measured
// against: "max" or "min" is its target, and "met" says whether the figure
// meets it; a figure held to no limit is a reference and says what it serves
// for in "reference" (the parts of a ratio that has the target, say). A
// yes/no figure has the unit "bool" and the value 1 or 0.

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

// What a figure is measured against: at most or at least a limit, or, for a
// figure held to no limit, what it is a reference for. There is no empty
// target, so that no figure can be reported without one.
struct Target {
    enum Bound { AtMost, AtLeast, Reference };
    Target(Bound bound, double limit, const char *reference)
        : bound(bound)
        , limit(limit)
        , reference(reference)
    {
    }
    Bound bound;
    double limit;
    const char *reference;

    bool metBy(double value) const { return bound == Reference || (bound == AtMost ? value <= limit : value >= limit); }
};

inline Target atMost(double limit)
{
    return {Target::AtMost, limit, nullptr};
}

inline Target atLeast(double limit)
{
    return {Target::AtLeast, limit, nullptr};
}

// A figure reported beside the held ones to read them by; `what` says which.
inline Target reference(const char *what)
{
    return {Target::Reference, 0, what};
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
inline void reportFigure(const std::string &figure, double value, const char *unit, const Target &target, const std::string &figureCase = {})
{
    using namespace benchdetail;
    std::string line = "{\"bench\":" + jsonString(program_invocation_short_name);
    if (!figureCase.empty())
        line += ",\"case\":" + jsonString(figureCase);
    line += ",\"figure\":" + jsonString(figure) + ",\"value\":" + jsonNumber(value) + ",\"unit\":" + jsonString(unit);
    if (target.bound == Target::Reference) {
        line += ",\"reference\":" + jsonString(target.reference);
    } else {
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
