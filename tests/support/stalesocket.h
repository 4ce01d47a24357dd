// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QFile>
#include <QString>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

// Leaves a socket file at `path` that nobody listens on, as a server that
// crashed leaves its socket, and says whether it could.
inline bool leaveStaleSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int socketDescriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (socketDescriptor < 0)
        return false;
    const bool bound = ::bind(socketDescriptor, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 && ::listen(socketDescriptor, 1) == 0;
    ::close(socketDescriptor);
    return bound && QFile::exists(path);
}

} // namespace testsupport
