// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

// The value of a command-line option that must be a positive whole number;
// anything else ends the benchmark with a message.
inline int positiveOption(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < 1) {
        std::fprintf(stderr, "%s: --%s needs a positive number\n", qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()), qPrintable(option.names().constFirst()));
        std::exit(EXIT_FAILURE);
    }
    return value;
}
