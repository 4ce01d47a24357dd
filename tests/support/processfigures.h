// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

// What a process holds, read from the kernel's /proc and the C library: the
// figures the benchmarks print and the soak watches for growth, the
// libraries a program has loaded, and the children a test must not leave
// behind.

#include <QStringList>

#include <sys/types.h>

namespace testsupport {

// Resident memory in KiB, from /proc/PID/status: in all (VmRSS), its
// private part (RssAnon), the part mapped from files such as libraries and
// fonts (RssFile), shared memory such as a window's backing store
// (RssShmem), and the peak so far (VmHWM). -1 for a figure not read.
struct ProcessMemory {
    long residentKiB = -1;
    long anonymousKiB = -1;
    long fileKiB = -1;
    long sharedKiB = -1;
    long peakKiB = -1;
};

ProcessMemory memoryOf(pid_t pid);
ProcessMemory ownMemory();

// The bytes this process's heap has handed out and not had back. Unlike
// resident memory, it shows a leak of a few bytes at a time.
long heapInUseBytes();

// This process's open file descriptors, not counting the one that lists them.
long openDescriptors();

// The file names (without folders) of the files a process has mapped, its
// libraries among them, from /proc/PID/maps; each name once.
QStringList mappedFileNames(pid_t pid);

// The process ids and states (R, S, Z, ...) of this process's children. A
// child left here, above all one in state Z, is a process nobody reaped.
QStringList childProcessStates();

} // namespace testsupport
