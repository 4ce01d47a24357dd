// The Debian package as a user gets it: CPack builds it from the install
// rules, dpkg-deb shows its control data and contents, and dpkg unpacks it
// into a throw-away root, from which the installed program is started on the
// test's desktop until its trainer window shows.

#include "guitest.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace guitest;

namespace {

const QString appId = QStringLiteral(MAYATNITSA_APP_ID);

struct Run {
    int exitCode = -1;
    QString output;
};

// Runs a tool to its end and returns its exit code and what it printed.
Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("%1 did not finish: %2").arg(program, process.errorString())};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// The value of a key of the [Desktop Entry] group, as the desktop reads it.
QString desktopEntryValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString prefix = key + u'=';
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

} // namespace

class PackageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void controlDataNamesTheDependencies_data();
    void controlDataNamesTheDependencies();
    void packageHoldsTheInstalledFiles_data();
    void packageHoldsTheInstalledFiles();
    void desktopFilesValidate_data();
    void desktopFilesValidate();
    void iconsAreTheProgramIconWithoutSmoothing_data();
    void iconsAreTheProgramIconWithoutSmoothing();
    void installedProgramShowsTheTrainer();

private:
    QString installed(const QString &path) const { return m_root + u'/' + path; }

    QTemporaryDir m_work;
    QString m_package;
    QString m_root;
    QString m_control;
    QStringList m_contents;
};

void PackageTest::initTestCase()
{
    QVERIFY(m_work.isValid());
    const Run cpack = run(QStringLiteral(CPACK_COMMAND),
                          {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"), QStringLiteral(CPACK_CONFIG), QStringLiteral("-B"), m_work.path()});
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.output));
    const QStringList packages = QDir(m_work.path()).entryList({QStringLiteral("mayatnitsa_*.deb")}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    m_package = m_work.filePath(packages.front());

    const Run info = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--info"), m_package});
    QVERIFY2(info.exitCode == 0, qPrintable(info.output));
    m_control = info.output;
    qInfo().noquote() << "control data:\n" << m_control;

    const Run contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), m_package});
    QVERIFY2(contents.exitCode == 0, qPrintable(contents.output));
    // Each line ends in the path, "./usr/bin/mayatnitsa".
    for (const QString &line : contents.output.split(u'\n', Qt::SkipEmptyParts))
        m_contents.append(line.section(QStringLiteral(" ./"), -1));

    m_root = m_work.filePath(QStringLiteral("root"));
    const Run unpack = run(QStringLiteral("dpkg"), {QStringLiteral("-x"), m_package, m_root});
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.output));
}

void PackageTest::controlDataNamesTheDependencies_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("names");

    // dpkg-shlibdeps finds the libraries from the binary; a hand-written list
    // would have none of the version bounds.
    QTest::newRow("package") << QStringLiteral("Package") << QStringList{QStringLiteral("mayatnitsa")};
    QTest::newRow("libraries") << QStringLiteral("Depends")
                               << QStringList{QStringLiteral("libqt6widgets6 (>="), QStringLiteral("libqt6gui6 (>="), QStringLiteral("libjpeg62-turbo (>="),
                                              QStringLiteral("libxcb1"), QStringLiteral("libc6 (>=")};
    QTest::newRow("fonts") << QStringLiteral("Depends") << QStringList{QStringLiteral("fonts-liberation")};
    QTest::newRow("link opener") << QStringLiteral("Recommends") << QStringList{QStringLiteral("xdg-utils")};
}

void PackageTest::controlDataNamesTheDependencies()
{
    QFETCH(QString, line);
    QFETCH(QStringList, names);
    QString value;
    for (const QString &field : m_control.split(u'\n')) {
        if (field.trimmed().startsWith(line + u':'))
            value = field.section(u':', 1).trimmed();
    }
    QVERIFY2(!value.isEmpty(), qPrintable(line + QStringLiteral(" is missing")));
    for (const QString &name : names)
        QVERIFY2(value.contains(name), qPrintable(QStringLiteral("%1 lacks %2: %3").arg(line, name, value)));
}

void PackageTest::packageHoldsTheInstalledFiles_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("program") << QStringLiteral("usr/bin/mayatnitsa");
    QTest::newRow("desktop entry") << QStringLiteral("usr/share/applications/%1.desktop").arg(appId);
    QTest::newRow("metainfo") << QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(appId);
    for (const int size : {32, 64, 128, 256})
        QTest::addRow("icon %d", size) << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId);
}

void PackageTest::packageHoldsTheInstalledFiles()
{
    QFETCH(QString, path);
    QVERIFY2(m_contents.contains(path), qPrintable(m_contents.join(u'\n')));
    QVERIFY(QFileInfo(installed(path)).isFile());
    QVERIFY(QFileInfo(installed(path)).size() > 0);
}

void PackageTest::desktopFilesValidate_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("path");

    QTest::newRow("desktop entry") << QStringLiteral("desktop-file-validate") << QStringList{}
                                   << QStringLiteral("usr/share/applications/%1.desktop").arg(appId);
    QTest::newRow("metainfo") << QStringLiteral("appstreamcli") << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net")}
                              << QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(appId);
}

void PackageTest::desktopFilesValidate()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(QString, path);
    const Run validation = run(tool, arguments << installed(path));
    qInfo().noquote() << tool << "says:" << validation.output;
    QVERIFY2(validation.exitCode == 0, qPrintable(validation.output));
}

void PackageTest::iconsAreTheProgramIconWithoutSmoothing_data()
{
    QTest::addColumn<int>("factor");

    for (const int factor : {1, 2, 4, 8})
        QTest::addRow("%dx%d", 32 * factor, 32 * factor) << factor;
}

void PackageTest::iconsAreTheProgramIconWithoutSmoothing()
{
    QFETCH(int, factor);
    const QImage original = QImage(QStringLiteral(":/icon.xpm")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(original.size(), QSize(32, 32));
    const QImage icon(installed(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(32 * factor).arg(appId)));
    QCOMPARE(icon.size(), original.size() * factor);
    // Every pixel is the original's pixel it was enlarged from: no blended
    // colour at the rings' edges, no shift by a pixel.
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            if (icon.pixel(x, y) != original.pixel(x / factor, y / factor))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is #%3, not #%4").arg(x).arg(y).arg(icon.pixel(x, y), 8, 16).arg(original.pixel(x / factor, y / factor), 8, 16)));
        }
    }
}

void PackageTest::installedProgramShowsTheTrainer()
{
    // The desktop entry starts the installed program by its name and ties
    // its windows and icon to it.
    const QString entry = installed(QStringLiteral("usr/share/applications/%1.desktop").arg(appId));
    const QString program = installed(QStringLiteral("usr/bin/") + desktopEntryValue(entry, QStringLiteral("Exec")));
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    QCOMPARE(desktopEntryValue(entry, QStringLiteral("Icon")), appId);

    OutsideClient desktop;
    QVERIFY(desktop.isConnected());
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, {});
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
    const auto pid = uint32_t(process.processId());

    xcb_window_t trainer = XCB_WINDOW_NONE;
    const auto findTrainer = [&] {
        for (const uint32_t window : desktop.cardinals(desktop.root(), "_NET_CLIENT_LIST")) {
            const std::vector<uint32_t> owner = desktop.cardinals(window, "_NET_WM_PID");
            if (!owner.empty() && owner.front() == pid && QString::fromUtf8(desktop.property(window, "_NET_WM_NAME")) == QStringLiteral("Маятница"))
                trainer = window;
        }
        return trainer != XCB_WINDOW_NONE;
    };
    QTRY_VERIFY_WITH_TIMEOUT(findTrainer(), 20000);

    // WM_CLASS is "instance\0class\0"; the desktop matches the class.
    const QList<QByteArray> wmClass = desktop.property(trainer, "WM_CLASS").split('\0');
    QVERIFY(wmClass.size() >= 2);
    QCOMPARE(QString::fromUtf8(wmClass.at(1)), desktopEntryValue(entry, QStringLiteral("StartupWMClass")));
    // The window carries the program's icon at its own size.
    const std::vector<uint32_t> icon = desktop.cardinals(trainer, "_NET_WM_ICON");
    QVERIFY(icon.size() >= 2 + 32 * 32);
    QCOMPARE(icon[0], 32u);
    QCOMPARE(icon[1], 32u);

    desktop.closeWindow(trainer);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

QTEST_MAIN(PackageTest)
#include "package_test.moc"
