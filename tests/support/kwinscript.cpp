// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "tests/support/kwinscript.h"

#include "tests/support/eventloop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

namespace {

    const QString kwinService = QStringLiteral("org.kde.KWin");

    // Calls a method of KWin's and waits for the answer. A plain message,
    // unlike QDBusInterface, needs no introspection.
    QDBusMessage callKWin(const QString &path, const QString &interface, const QString &method, const QVariantList &arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(kwinService, path, interface, method);
        message.setArguments(arguments);
        return QDBusConnection::sessionBus().call(message);
    }

    // What KWin has written to its log, which kwin_session.sh names; a
    // script's print() lands there, after "js: ".
    QByteArray kwinLog()
    {
        QFile log(qEnvironmentVariable("KWIN_LOG"));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

} // namespace

QStringList runKWinScript(const QString &source)
{
    static int scripts = 0;
    const QString name = QStringLiteral("mayatnitsa_test_%1").arg(++scripts);
    const QString end = name + QStringLiteral("-end");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.js"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Each printed line carries the script's name, so that only its own
    // lines are taken from the log.
    // An error ends the script early; it is reported, and the end is always
    // printed, so that nobody waits for it.
    file.write(QStringLiteral("function report(text) { print(\"%1 \" + text); }\ntry {\n%2\n} catch (error) { report(\"error: \" + error); }\nprint(\"%3\");\n")
                   .arg(name, source, end)
                   .toUtf8());
    file.close();

    const QString scripting = QStringLiteral("org.kde.kwin.Scripting");
    const QDBusReply<int> id = callKWin(QStringLiteral("/Scripting"), scripting, QStringLiteral("loadScript"), {path, name});
    if (!id.isValid() || id.value() < 0)
        return {};
    const QString script = QStringLiteral("/%1").arg(id.value());
    callKWin(script, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"));
    runEventLoopUntil([&] { return kwinLog().contains(end.toUtf8()); }, 10000);
    callKWin(script, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("stop"));
    callKWin(QStringLiteral("/Scripting"), scripting, QStringLiteral("unloadScript"), {name});

    QStringList printed;
    const QByteArray prefix = "js: " + name.toUtf8() + ' ';
    for (const QByteArray &line : kwinLog().split('\n')) {
        if (line.startsWith(prefix))
            printed.append(QString::fromUtf8(line.mid(prefix.size())));
    }
    return printed;
}

} // namespace testsupport
