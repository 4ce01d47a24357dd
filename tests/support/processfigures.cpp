// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "tests/support/processfigures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
            {"VmRSS:", &ProcessMemory::residentKiB},  {"RssAnon:", &ProcessMemory::anonymousKiB}, {"RssFile:", &ProcessMemory::fileKiB},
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

QStringList mappedFileNames(pid_t pid)
{
    QStringList names;
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return names;
    // "address perms offset dev inode path", the path absent for anonymous
    // memory and in brackets for the kernel's own areas.
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString name = QFileInfo(QString::fromUtf8(line.mid(slash))).fileName();
        if (!names.contains(name))
            names.append(name);
    }
    return names;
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
