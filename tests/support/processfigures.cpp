// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "tests/support/processfigures.h"

#include <QDir>
#include <QFile>

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace testsupport {

namespace {

ProcessMemory readMemory(const std::string &statusFile)
{
    ProcessMemory memory;
    const std::pair<std::string, long ProcessMemory::*> fields[] = {
        {"VmRSS:", &ProcessMemory::residentKiB}, {"RssAnon:", &ProcessMemory::anonymousKiB}, {"RssFile:", &ProcessMemory::fileKiB},
        {"RssShmem:", &ProcessMemory::sharedKiB}, {"VmHWM:", &ProcessMemory::peakKiB},
    };
    std::ifstream status(statusFile);
    for (std::string line; std::getline(status, line);) {
        for (const auto &[name, field] : fields) {
            if (line.starts_with(name))
                memory.*field = std::atol(line.c_str() + name.size());
        }
    }
    return memory;
}

} // namespace

ProcessMemory memoryOf(pid_t pid)
{
    return readMemory("/proc/" + std::to_string(pid) + "/status");
}

ProcessMemory ownMemory()
{
    return readMemory("/proc/self/status");
}

long heapInUseBytes()
{
    return long(mallinfo2().uordblks);
}

long openDescriptors()
{
    long count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count - 1;
}

QStringList childProcessStates()
{
    QStringList states;
    const QString parentLine = QStringLiteral("PPid:\t%1").arg(getpid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(QStringLiteral("/proc/%1/status").arg(entry));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromLatin1(status.readAll()).split(u'\n');
        if (!lines.contains(parentLine))
            continue;
        for (const QString &line : lines) {
            if (line.startsWith(QStringLiteral("State:")))
                states.append(entry + u' ' + line.section(u'\t', 1));
        }
    }
    return states;
}

} // namespace testsupport
