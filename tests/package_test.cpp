// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The Debian package as a user gets it: CPack builds it from the install
// rules, dpkg-deb shows its control data and contents, lintian checks it as
// Debian checks its packages, and dpkg unpacks it into a throw-away root. From
// there its documents and manual pages are read as their tools read them, and
// the installed program is started on the test's desktop until its trainer
// window shows.

#include "tests/support/xclient.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace testsupport;

namespace {

// The icon the program shows, as it compiles it in.
namespace shown {
#include "resources/icon.xpm"
}
const char *const *const programIcon = shown::icon;

const QString appId = QStringLiteral(MAYATNITSA_APP_ID);

// Debian's own Python, which has Debian's python3-debian modules.
const QString debianPython = QStringLiteral("/usr/bin/python3");

struct Run {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs a tool to its end and returns its exit code and what it printed; with
// `separateErrors` its standard error is kept apart in `errors`.
Run run(const QString &program, const QStringList &arguments, bool separateErrors = false,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessChannelMode(separateErrors ? QProcess::SeparateChannels : QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("%1 did not finish: %2").arg(program, process.errorString()), {}};
    if (!separateErrors)
        return {process.exitCode(), QString::fromUtf8(process.readAll()), {}};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// The licence's terms as LICENSES/MIT.txt gives them, without the title and
// the copyright template line, with all white space between words as one
// blank.
QString licenceTerms()
{
    QFile file(QStringLiteral(LICENCE_FILE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    return text.section(QStringLiteral("\n\n"), 2).simplified();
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
    void lintianFindsNoErrorOrWarning();
    void controlDataNamesTheDependencies_data();
    void controlDataNamesTheDependencies();
    void packageHoldsTheInstalledFiles_data();
    void packageHoldsTheInstalledFiles();
    void desktopFilesValidate_data();
    void desktopFilesValidate();
    void iconsAreTheProgramIconWithoutSmoothing_data();
    void iconsAreTheProgramIconWithoutSmoothing();
    void copyrightFileIsMachineReadable();
    void metainfoReleaseIsTheChangelogsNewest();
    void manualPagesRenderWithoutWarnings_data();
    void manualPagesRenderWithoutWarnings();
    void installedProgramShowsTheTrainer();

private:
    QString installed(const QString &path) const { return m_root + u'/' + path; }
    QString controlField(const QString &name) const;

    QTemporaryDir m_work;
    QString m_package;
    QString m_root;
    QString m_control;
    QStringList m_contents;
};

void PackageTest::initTestCase()
{
    const std::pair<QString, QString> tools[] = {
        {QStringLiteral("dpkg-deb"), QStringLiteral("dpkg")},          {QStringLiteral("dpkg-parsechangelog"), QStringLiteral("dpkg-dev")},
        {QStringLiteral("lintian"), QStringLiteral("lintian")},        {QStringLiteral("man"), QStringLiteral("man-db")},
        {QStringLiteral("groff"), QStringLiteral("groff-base")},       {QStringLiteral("desktop-file-validate"), QStringLiteral("desktop-file-utils")},
        {QStringLiteral("appstreamcli"), QStringLiteral("appstream")},
    };
    for (const auto &[tool, package] : tools)
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QStringLiteral("%1 is missing: install the Debian package %2").arg(tool, package)));
    QVERIFY2(run(debianPython, {QStringLiteral("-c"), QStringLiteral("import debian.copyright")}).exitCode == 0,
             "Python's debian.copyright is missing: install the Debian package python3-debian");

    QVERIFY(m_work.isValid());
    const Run cpack
        = run(QStringLiteral(CPACK_COMMAND),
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

QString PackageTest::controlField(const QString &name) const
{
    for (const QString &field : m_control.split(u'\n')) {
        if (field.trimmed().startsWith(name + u':'))
            return field.section(u':', 1).trimmed();
    }
    return {};
}

void PackageTest::lintianFindsNoErrorOrWarning()
{
    // Info tags are shown too, so the output is the whole report; only
    // errors and warnings fail the package, as they fail it for Debian.
    const Run lintian
        = run(QStringLiteral("lintian"), {QStringLiteral("--display-info"), QStringLiteral("--fail-on"), QStringLiteral("error,warning"), m_package});
    qInfo().noquote() << "lintian says:\n" << lintian.output;
    // "W: mayatnitsa: no-manual-page [usr/bin/mayatnitsa]"
    static const QRegularExpression tagLine(QStringLiteral("^([EW]): \\S+: (\\S+)"), QRegularExpression::MultilineOption);
    QStringList tags;
    for (auto match = tagLine.globalMatch(lintian.output); match.hasNext();) {
        const QRegularExpressionMatch tag = match.next();
        tags.append(tag.captured(1) + u' ' + tag.captured(2));
    }
    QVERIFY2(tags.isEmpty(), qPrintable(QStringLiteral("lintian found: ") + tags.join(QStringLiteral(", "))));
    QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.output));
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
    // The program itself does not link the Wayland client library; the
    // module it loads on Wayland does.
    QTest::newRow("Wayland module's library") << QStringLiteral("Depends") << QStringList{QStringLiteral("libwayland-client0 (>=")};
    QTest::newRow("fonts") << QStringLiteral("Depends") << QStringList{QStringLiteral("fonts-liberation")};
    // The program uses Qt API that is not kept stable between releases, so
    // it needs the very Qt it was built with.
    QTest::newRow("the Qt it was built with") << QStringLiteral("Depends") << QStringList{QStringLiteral("qt6-base-abi (= " QT_VERSION_STR ")")};
    QTest::newRow("Qt's Russian texts") << QStringLiteral("Recommends") << QStringList{QStringLiteral("qt6-translations-l10n")};
    QTest::newRow("link opener") << QStringLiteral("Recommends") << QStringList{QStringLiteral("xdg-utils")};
    QTest::newRow("fonts of other scripts") << QStringLiteral(
        "Recommends") << QStringList{QStringLiteral("fonts-dejavu-core"), QStringLiteral("fonts-wqy-microhei"), QStringLiteral("fonts-lohit-deva")};
}

void PackageTest::controlDataNamesTheDependencies()
{
    QFETCH(QString, line);
    QFETCH(QStringList, names);
    const QString value = controlField(line);
    QVERIFY2(!value.isEmpty(), qPrintable(line + QStringLiteral(" is missing")));
    for (const QString &name : names)
        QVERIFY2(value.contains(name), qPrintable(QStringLiteral("%1 lacks %2: %3").arg(line, name, value)));
}

void PackageTest::packageHoldsTheInstalledFiles_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("program") << QStringLiteral("usr/bin/mayatnitsa");
    QTest::newRow("Wayland module") << QStringLiteral("usr/" WAYLAND_MODULE);
    QTest::newRow("desktop entry") << QStringLiteral("usr/share/applications/%1.desktop").arg(appId);
    QTest::newRow("metainfo") << QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(appId);
    for (const int size : {32, 64, 128, 256})
        QTest::addRow("icon %d", size) << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId);
    QTest::newRow("manual page") << QStringLiteral("usr/share/man/man1/mayatnitsa.1.gz");
    QTest::newRow("Russian manual page") << QStringLiteral("usr/share/man/ru/man1/mayatnitsa.1.gz");
    QTest::newRow("copyright") << QStringLiteral("usr/share/doc/mayatnitsa/copyright");
    QTest::newRow("changelog") << QStringLiteral("usr/share/doc/mayatnitsa/changelog.gz");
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
    const QImage original = QImage(programIcon).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(original.size(), QSize(32, 32));
    const QImage icon(installed(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(32 * factor).arg(appId)));
    QCOMPARE(icon.size(), original.size() * factor);
    // Every pixel is the original's pixel it was enlarged from: no blended
    // colour at the rings' edges, no shift by a pixel.
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            if (icon.pixel(x, y) != original.pixel(x / factor, y / factor))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is #%3, not #%4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(icon.pixel(x, y), 8, 16)
                                     .arg(original.pixel(x / factor, y / factor), 8, 16)));
        }
    }
}

void PackageTest::copyrightFileIsMachineReadable()
{
    // Debian's own parser of the format, strict: a malformed paragraph or a
    // Format line it does not know is an error.
    static const QString readCopyright = QStringLiteral(R"(
import sys
from debian.copyright import Copyright
with open(sys.argv[1], encoding='utf-8') as f:
    copyright = Copyright(f, strict=True)
files = copyright.find_files_paragraph('usr/bin/mayatnitsa')
print(files.copyright)
print(files.license.synopsis)
print(' '.join(p.license.text for p in copyright.all_license_paragraphs() if p.license.synopsis == files.license.synopsis).replace('\n', ' '))
)");
    const Run parse = run(debianPython, {QStringLiteral("-c"), readCopyright, installed(QStringLiteral("usr/share/doc/mayatnitsa/copyright"))});
    QVERIFY2(parse.exitCode == 0, qPrintable(parse.output));
    const QStringList lines = parse.output.split(u'\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral("2026 Mayatnitsa project team"));
    QCOMPARE(lines.at(1), QStringLiteral("MIT"));
    // The licence paragraph holds the whole licence, word for word.
    QVERIFY(!licenceTerms().isEmpty());
    QCOMPARE(lines.at(2).simplified(), licenceTerms());
}

void PackageTest::metainfoReleaseIsTheChangelogsNewest()
{
    // Software centres list the metainfo's newest release; it has to be the
    // package's version, released on the day the changelog gives.
    QFile metainfo(installed(QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(appId)));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&metainfo);
    QString version;
    QString date;
    // Releases are listed newest first.
    while (version.isEmpty() && !xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"release") {
            version = xml.attributes().value(QStringLiteral("version")).toString();
            date = xml.attributes().value(QStringLiteral("date")).toString();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(version, controlField(QStringLiteral("Version")));

    const QString changelog = m_work.filePath(QStringLiteral("changelog"));
    const Run unpack = run(QStringLiteral("sh"),
                           {QStringLiteral("-c"), QStringLiteral("gzip -dc \"$1\" >\"$2\""), QStringLiteral("sh"),
                            installed(QStringLiteral("usr/share/doc/mayatnitsa/changelog.gz")), changelog});
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.output));
    const Run changelogDate = run(QStringLiteral("dpkg-parsechangelog"), {QStringLiteral("-l"), changelog, QStringLiteral("-S"), QStringLiteral("Date")}, true);
    QVERIFY2(changelogDate.exitCode == 0 && changelogDate.errors.isEmpty(), qPrintable(changelogDate.errors));
    // "Wed, 16 Dec 2026 12:00:00 +0000"
    const QDateTime released = QLocale::c().toDateTime(changelogDate.output.trimmed(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss t"));
    QVERIFY2(released.isValid(), qPrintable(changelogDate.output));
    QCOMPARE(date, released.date().toString(Qt::ISODate));
}

void PackageTest::manualPagesRenderWithoutWarnings_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("phrases");

    // The name line that whatis and apropos show, and the parts a reader
    // looks for: no arguments, no files, the flicker warning, Wayland.
    QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("usr/share/man/man1/mayatnitsa.1.gz")
                             << QStringList{QStringLiteral("mayatnitsa - exercise aid for the back while at the computer"),
                                            QStringLiteral("takes no arguments"), QStringLiteral("FILES"), QStringLiteral("cannot bear flicker"),
                                            QStringLiteral("ON WAYLAND")};
    QTest::newRow("Russian") << QStringLiteral("ru") << QStringLiteral("usr/share/man/ru/man1/mayatnitsa.1.gz")
                             << QStringList{QStringLiteral("mayatnitsa - тренажёр для спины за компьютером"), QStringLiteral("нет своих параметров"),
                                            QStringLiteral("ФАЙЛЫ"), QStringLiteral("не переносите мерцания"), QStringLiteral("В WAYLAND")};
}

void PackageTest::manualPagesRenderWithoutWarnings()
{
    QFETCH(QString, language);
    QFETCH(QString, path);
    QFETCH(QStringList, phrases);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));

    // man finds the page where the package puts it, for the language asked.
    // Only a MANPATH, not -M, makes it look into the language's directory.
    QProcessEnvironment lookupEnvironment = environment;
    lookupEnvironment.insert(QStringLiteral("MANPATH"), installed(QStringLiteral("usr/share/man")));
    const Run lookup
        = run(QStringLiteral("man"), {QStringLiteral("-L"), language, QStringLiteral("-w"), QStringLiteral("mayatnitsa")}, true, lookupEnvironment);
    QCOMPARE(lookup.output.trimmed(), installed(path));

    // Any groff warning fails the page, as it fails it for lintian.
    const Run page = run(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), installed(path)}, true, environment);
    QVERIFY2(page.exitCode == 0 && page.errors.isEmpty(), qPrintable(page.errors));
    // Words that groff hyphenated at a line's end are joined again.
    static const QRegularExpression hyphenatedBreak(QStringLiteral("\u2010\\n\\s*"));
    const QString text = QString(page.output).remove(hyphenatedBreak).simplified();
    for (const QString &phrase : phrases)
        QVERIFY2(text.contains(phrase), qPrintable(QStringLiteral("no \"%1\" in:\n%2").arg(phrase, page.output)));
}

void PackageTest::installedProgramShowsTheTrainer()
{
    // The desktop entry starts the installed program by its name and ties
    // its windows and icon to it.
    const QString entry = installed(QStringLiteral("usr/share/applications/%1.desktop").arg(appId));
    const QString program = installed(QStringLiteral("usr/bin/") + desktopEntryValue(entry, QStringLiteral("Exec")));
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    QCOMPARE(desktopEntryValue(entry, QStringLiteral("Icon")), appId);

    XClient desktop;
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
