// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The about window's links when the desktop's URL opener is missing, fails or
// hangs: the click shows nothing, returns at once and leaves no child process
// behind, and the window goes on as before.

#include "tests/support/eventloop.h"
#include "tests/support/processfigures.h"
#include "tests/support/programundertest.h"

#include "info/aboutwindow.h"
#include "platform/controls/linklabel.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <unistd.h>

using namespace testsupport;

namespace {

// The program's windows on the screen, whichever they are.
QList<QWidget *> visibleWindows()
{
    QList<QWidget *> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            windows.append(window);
    }
    return windows;
}

} // namespace

class OpenerFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clickShowsNothingAndReturns_data();
    void clickShowsNothingAndReturns();

private:
    ProgramUnderTest m_program;
    // Qt keeps the first opener it finds for the rest of the process, so
    // every row's stand-in lies at the same path in this folder.
    QTemporaryDir m_openerFolder;
};

void OpenerFaultsTest::initTestCase()
{
    QVERIFY(m_openerFolder.isValid());
    QVERIFY(m_program.start());
    m_program.about()->showInFront();
    QVERIFY(QTest::qWaitForWindowActive(m_program.about()));
}

void OpenerFaultsTest::cleanupTestCase()
{
    m_program.end();
}

void OpenerFaultsTest::clickShowsNothingAndReturns_data()
{
    // The stand-in for the desktop's opener: empty for none at all, or a
    // script that notes its process id and then does what the row says.
    QTest::addColumn<QByteArray>("opener");

    QTest::newRow("missing") << QByteArray();
    QTest::newRow("failing") << QByteArray("echo 'xdg-open: no method available for opening the URL' >&2\nexit 1\n");
    QTest::newRow("hanging") << QByteArray("exec sleep 600\n");
}

void OpenerFaultsTest::clickShowsNothingAndReturns()
{
    QFETCH(QByteArray, opener);

    // PATH holds only a directory of our own, so no other opener is found.
    const QDir dir(m_openerFolder.path());
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    QFile::remove(pidFile);
    QFile::remove(dir.filePath(QStringLiteral("xdg-open")));
    if (!opener.isEmpty()) {
        QFile script(dir.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        const QByteArray noted = QFile::encodeName(pidFile);
        // The script finds its own tools, whatever PATH the program gives it.
        script.write("#!/bin/sh\nPATH=/usr/bin:/bin\necho $$ >\"" + noted + ".part\"\nmv \"" + noted + ".part\" \"" + noted + "\"\n" + opener);
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()));
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
    // The hanging opener is ended here, by the id it noted, once the row is done.
    const auto endOpener = qScopeGuard([&] {
        QFile noted(pidFile);
        if (noted.open(QIODevice::ReadOnly))
            kill(pid_t(noted.readAll().trimmed().toInt()), SIGTERM);
    });
    const QList<QWidget *> before = visibleWindows();

    const QPoint link = m_program.about()->siteLink->mapTo(m_program.about(), m_program.about()->siteLink->rect().center());
    const Clock::time_point clicked = Clock::now();
    QTest::mouseClick(m_program.about()->windowHandle(), Qt::LeftButton, {}, link);
    const double took = millisecondsBetween(clicked, Clock::now());
    qInfo("the click returned after %.1f ms", took);
    QVERIFY2(took < 1000, qPrintable(QStringLiteral("the click took %1 ms").arg(took)));

    // A stand-in opener has run; the missing one is looked for and not found.
    if (!opener.isEmpty())
        QTRY_VERIFY(QFile::exists(pidFile));
    // A fixed wait, since what is checked is that nothing comes: no window
    // or message shown late, and no finished opener left as a zombie.
    QTest::qWait(300);

    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(visibleWindows(), before);
    QCOMPARE(QApplication::activeWindow(), m_program.about());
    const QStringList children = childProcessStates();
    QVERIFY2(children.isEmpty(), qPrintable(children.join(QStringLiteral(", "))));

    if (opener.contains("sleep")) {
        // The hanging opener still runs, apart from the program.
        QFile noted(pidFile);
        QVERIFY(noted.open(QIODevice::ReadOnly));
        QCOMPARE(kill(pid_t(noted.readAll().trimmed().toInt()), 0), 0);
    }
}

QTEST_MAIN(OpenerFaultsTest)
#include "opener_faults_test.moc"
