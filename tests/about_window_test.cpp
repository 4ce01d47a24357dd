// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The about window as the user meets it: the portrait and the labels where
// the layout puts them, the two links and what they hand to the desktop, by
// mouse and by keyboard, the focus on "ОК" and Tab on to the links, and the
// ways the window is hidden, and a picture box whose
// picture cannot be decoded.

#include "tests/support/desktopsettled.h"
#include "tests/support/displaychecks.h"
#include "tests/support/processfigures.h"
#include "tests/support/programundertest.h"
#include "tests/support/xclient.h"

#include "info/aboutwindow.h"
#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/controls/linklabel.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/spinedit.h"
#include "platform/controls/timer.h"
#include "platform/core/jpegpicture.h"
#include "platform/desktop/urlopener.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio> // jpeglib.h uses FILE and size_t without declaring them.

#include <jerror.h>
#include <jpeglib.h>

#include <unistd.h>

namespace {

// Keeps the URLs it is asked to open instead of starting anything.
class RecordingOpener : public UrlOpener {
public:
    explicit RecordingOpener(QStringList *urls)
        : m_urls(urls)
    {
    }
    void open(const QString &url) override { m_urls->append(url); }

private:
    QStringList *m_urls;
};

enum class Gesture { Click, ReleaseElsewhere, DoubleClick, RightClick };

// Points in the about window's own coordinates, where the mouse events of
// the window system arrive.
QPoint inWindow(QWidget *control, QPoint point)
{
    return control->mapTo(control->window(), point);
}

// Mouse input as the window system delivers it, so that Qt itself decides
// which widget gets it and whether two clicks make a double-click.
void perform(Gesture gesture, QWidget *control)
{
    QWindow *window = control->window()->windowHandle();
    const QPoint centre = inWindow(control, control->rect().center());
    switch (gesture) {
    case Gesture::Click:
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
        break;
    case Gesture::ReleaseElsewhere:
        // Pressed on the control, released on the window's bare face below it.
        QTest::mousePress(window, Qt::LeftButton, {}, centre);
        QTest::mouseMove(window, inWindow(control, {control->width() / 2, control->height() + 4}));
        QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(control, {control->width() / 2, control->height() + 4}));
        break;
    case Gesture::DoubleClick:
        QTest::mouseDClick(window, Qt::LeftButton, {}, centre);
        break;
    case Gesture::RightClick:
        QTest::mouseClick(window, Qt::RightButton, {}, centre);
        break;
    }
}

// The pixel of `area` that differs most from `background`: on a label, the
// most strongly drawn part of its text.
QColor strongestInk(const QImage &image, const QRect &area, const QColor &background)
{
    QColor strongest = background;
    int bestDistance = -1;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int distance
                = std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green()) + std::abs(pixel.blue() - background.blue());
            if (distance > bestDistance) {
                bestDistance = distance;
                strongest = pixel;
            }
        }
    }
    return strongest;
}

// The rows of `area` drawn across nearly its whole width, as an underline
// is; the letters of a text alone never fill a row.
int underlineRows(const QImage &image, const QRect &area, const QColor &background)
{
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int drawn = testsupport::countPixels(image, QRect(area.left(), y, area.width(), 1), [&](QRgb pixel) { return QColor(pixel) != background; });
        rows += drawn * 10 >= area.width() * 9 ? 1 : 0;
    }
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(Gesture)

class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void tabReachesTheLinks();
    void linkFocusMark();
    void portraitFromTopLeftClipped();
    void labels_data();
    void labels();
    void everythingFitsTheWindow();
    void links_data();
    void links();
    void linksOpenByKeyboard_data();
    void linksOpenByKeyboard();
    void linkOpensWhileTrainerRuns();
    void realOpenerStartsXdgOpen();
    void keysOnOk_data();
    void keysOnOk();
    void titleBarCloseHides();
    void undecodablePictureReportedOnce();

private:
    [[nodiscard]] bool showAbout();
    // What the screen shows of the about window's client area.
    QImage screenshot();

    testsupport::ProgramUnderTest m_program;
    QStringList m_opened;
};

bool AboutWindowTest::showAbout()
{
    m_program.trainer()->aboutButton->click();
    return QTest::qWaitForWindowActive(m_program.about());
}

QImage AboutWindowTest::screenshot()
{
    // The window may still be taking its outer size in its frame, which moves
    // and clears it: the picture is painted once the program and the window
    // manager have both settled.
    testsupport::XClient screen;
    if (!testsupport::desktopSettled(screen, xcb_window_t(m_program.about()->winId()))) {
        qWarning("the program or the window manager did not answer");
        return {};
    }
    m_program.about()->repaintNow();
    return screen.grab(QRect(m_program.about()->mapToGlobal(QPoint(0, 0)), m_program.about()->size())).convertToFormat(QImage::Format_RGB888);
}

void AboutWindowTest::initTestCase()
{
    QVERIFY(m_program.start());
    QVERIFY(!m_program.about()->isVisible());
}

void AboutWindowTest::init()
{
    m_opened.clear();
    m_program.application().setUrlOpener(std::make_unique<RecordingOpener>(&m_opened));
    QVERIFY(showAbout());
}

void AboutWindowTest::cleanupTestCase()
{
    m_program.end();
}

void AboutWindowTest::tabReachesTheLinks()
{
    // "ОК" has the focus first; Tab goes on to the site link, the mail link
    // and round to "ОК" again, Shift+Tab the other way.
    AboutWindow *about = m_program.about();
    QCOMPARE(QApplication::focusWidget(), about->okButton);
    const QList<QWidget *> forward{about->siteLink, about->mailLink, about->okButton};
    for (QWidget *next : forward) {
        QTest::keyClick(about->windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    const QList<QWidget *> backward{about->mailLink, about->siteLink, about->okButton};
    for (QWidget *previous : backward) {
        QTest::keyClick(about->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), previous);
    }
    QVERIFY(m_opened.isEmpty());
}

void AboutWindowTest::linkFocusMark()
{
    // A link with the focus is framed by a focus mark on the screen; without
    // it, it shows its text alone.
    LinkLabel *link = m_program.about()->siteLink;
    const QRect area(link->mapTo(m_program.about(), QPoint(0, 0)), link->size());
    const QImage unfocused = screenshot().copy(area);
    link->setFocus(Qt::TabFocusReason);
    const QImage focused = screenshot().copy(area);
    QVERIFY(focused != unfocused);
    m_program.about()->okButton->setFocus(Qt::TabFocusReason);
    QCOMPARE(screenshot().copy(area), unfocused);
}

void AboutWindowTest::portraitFromTopLeftClipped()
{
    QCOMPARE(m_program.about()->portrait->geometry(), QRect(8, 8, 281, 257));
    // The portrait as the program's resource holds it, decoded apart from
    // the window.
    QFile resource(QStringLiteral(":/portrait.jpg"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    const QImage portrait = JpegPicture(resource.readAll()).image();
    QCOMPARE(portrait.size(), QSize(282, 262));

    const QImage shot = screenshot();
    QCOMPARE(shot.copy(8, 8, 281, 257), portrait.copy(0, 0, 281, 257));

    // Past the box the window's face shows, not the picture's last column
    // or its bottom rows.
    const QColor face = m_program.about()->palette().color(QPalette::Window);
    for (int y = 8; y < 8 + 257; ++y) {
        QVERIFY(portrait.pixelColor(281, y - 8) != face);
        QCOMPARE(shot.pixelColor(8 + 281, y), face);
    }
    for (int x = 8; x < 8 + 281; ++x) {
        QVERIFY(portrait.pixelColor(x - 8, 257) != face);
        QCOMPARE(shot.pixelColor(x, 8 + 257), face);
    }
}

void AboutWindowTest::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("underlined");

    const QColor green(0, 128, 0), red(255, 0, 0), white(255, 255, 255), blue(0, 0, 255), aqua(0, 255, 255);
    QTest::newRow("authorHeading") << "authorHeading" << QPoint(296, 8) << "Автор и тренер" << 24 << green << false;
    QTest::newRow("makerFirstWord") << "makerFirstWord" << QPoint(296, 48) << "Команда" << 24 << red << false;
    QTest::newRow("makerSecondWord") << "makerSecondWord" << QPoint(328, 80) << "проекта " << 24 << red << false;
    QTest::newRow("makerThirdWord") << "makerThirdWord" << QPoint(352, 112) << "Маятница" << 24 << red << false;
    QTest::newRow("siteCaption") << "siteCaption" << QPoint(304, 144) << "Сайт" << 16 << white << false;
    QTest::newRow("siteLink") << "siteLink" << QPoint(312, 168) << "mtn.example.org" << 16 << blue << true;
    QTest::newRow("mailCaption") << "mailCaption" << QPoint(304, 200) << "Почта" << 16 << white << false;
    QTest::newRow("mailLink") << "mailLink" << QPoint(320, 224) << "we@mtn.example.org" << 16 << blue << true;
    QTest::newRow("placeAndYear") << "placeAndYear" << QPoint(304, 264) << "Москва, 2026" << 16 << aqua << false;
}

void AboutWindowTest::labels()
{
    QFETCH(QString, name);
    QFETCH(QPoint, place);
    QFETCH(QString, text);
    QFETCH(int, pixelHeight);
    QFETCH(QColor, colour);
    QFETCH(bool, underlined);

    auto *label = m_program.about()->findChild<Label *>(name);
    QVERIFY(label);
    QCOMPARE(label->pos(), place);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->font().pixelSize(), pixelHeight);
    QCOMPARE(label->font().underline(), underlined);
    // Tab reaches a link; a plain label never takes the focus.
    QCOMPARE(label->focusPolicy(), qobject_cast<LinkLabel *>(label) ? Qt::TabFocus : Qt::NoFocus);

    // On the screen: the label's rectangle holds its text in its colour on
    // the window's face.
    const QImage shot = screenshot();
    const QColor face = m_program.about()->palette().color(QPalette::Window);
    const QColor ink = strongestInk(shot, label->geometry(), face);
    QVERIFY2(std::abs(ink.red() - colour.red()) <= 16 && std::abs(ink.green() - colour.green()) <= 16 && std::abs(ink.blue() - colour.blue()) <= 16,
             qPrintable(ink.name()));
    QCOMPARE(underlineRows(shot, label->geometry(), face) > 0, underlined);
}

void AboutWindowTest::everythingFitsTheWindow()
{
    // No control reaches past the client area, so the window shows no
    // scroll bars at its layout size. The frame is read as the window
    // manager shows it, and waited for: it may still be placing it once the
    // window is active, and Qt's own idea of the frame may lag behind.
    testsupport::XClient desktop;
    QTRY_COMPARE(desktop.frameGeometry(xcb_window_t(m_program.about()->winId())), QRect(114, 103, 492, 329));
    const QRect client = m_program.about()->rect();
    for (QWidget *control : m_program.about()->clientArea()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
}

void AboutWindowTest::links_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QStringList>("opened");

    const QString web = QStringLiteral("http://mtn.example.org");
    const QString mail = QStringLiteral("mailto:we@mtn.example.org");
    QTest::newRow("web link, click") << "siteLink" << Gesture::Click << QStringList{web};
    QTest::newRow("web link, released elsewhere") << "siteLink" << Gesture::ReleaseElsewhere << QStringList();
    QTest::newRow("web link, double-click") << "siteLink" << Gesture::DoubleClick << QStringList{web};
    QTest::newRow("web link, right button") << "siteLink" << Gesture::RightClick << QStringList();
    QTest::newRow("mail link, click") << "mailLink" << Gesture::Click << QStringList{mail};
    QTest::newRow("mail link, released elsewhere") << "mailLink" << Gesture::ReleaseElsewhere << QStringList();
    QTest::newRow("mail link, double-click") << "mailLink" << Gesture::DoubleClick << QStringList{mail};
}

void AboutWindowTest::links()
{
    QFETCH(QString, name);
    QFETCH(Gesture, gesture);
    QFETCH(QStringList, opened);

    auto *link = m_program.about()->findChild<LinkLabel *>(name);
    QVERIFY(link);
    // The URL is the shown address with its scheme in front.
    QVERIFY(link->url() == "http://" + link->text() || link->url() == "mailto:" + link->text());
    QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);

    perform(gesture, link);
    QCOMPARE(m_opened, opened);
    QCOMPARE(QApplication::focusWidget(), m_program.about()->okButton);
    QVERIFY(m_program.about()->isVisible());
}

void AboutWindowTest::linksOpenByKeyboard_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("opened");

    const QString web = QStringLiteral("http://mtn.example.org");
    const QString mail = QStringLiteral("mailto:we@mtn.example.org");
    QTest::newRow("web link, Enter") << "siteLink" << int(Qt::Key_Return) << int(Qt::NoModifier) << QStringList{web};
    QTest::newRow("web link, Space") << "siteLink" << int(Qt::Key_Space) << int(Qt::NoModifier) << QStringList{web};
    QTest::newRow("web link, keypad Enter") << "siteLink" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QStringList{web};
    QTest::newRow("web link, Ctrl+Enter") << "siteLink" << int(Qt::Key_Return) << int(Qt::ControlModifier) << QStringList();
    QTest::newRow("web link, a letter") << "siteLink" << int(Qt::Key_A) << int(Qt::NoModifier) << QStringList();
    QTest::newRow("mail link, Enter") << "mailLink" << int(Qt::Key_Return) << int(Qt::NoModifier) << QStringList{mail};
    QTest::newRow("mail link, Space") << "mailLink" << int(Qt::Key_Space) << int(Qt::NoModifier) << QStringList{mail};
}

void AboutWindowTest::linksOpenByKeyboard()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, opened);

    auto *link = m_program.about()->findChild<LinkLabel *>(name);
    QVERIFY(link);
    link->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m_program.about()->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The key opens the link as a click does, once, and the window stays.
    QCOMPARE(m_opened, opened);
    QCOMPARE(QApplication::focusWidget(), link);
    QVERIFY(m_program.about()->isVisible());
    m_program.about()->okButton->setFocus(Qt::TabFocusReason);
}

void AboutWindowTest::linkOpensWhileTrainerRuns()
{
    m_program.trainer()->tempoField->setValue(200);
    m_program.trainer()->startStopButton->click();
    const auto stop = qScopeGuard([this] { m_program.trainer()->startStopButton->click(); });
    QCOMPARE(m_program.trainer()->startStopButton->text(), QStringLiteral("Финиш"));
    // The large display shows only once a tick has run to its end.
    QTRY_VERIFY_WITH_TIMEOUT(m_program.trainer()->largeDisplay->isVisible(), 3000);

    perform(Gesture::Click, m_program.about()->siteLink);
    QCOMPARE(m_opened, QStringList{QStringLiteral("http://mtn.example.org")});
    QCOMPARE(m_program.trainer()->startStopButton->text(), QStringLiteral("Финиш"));
    QVERIFY(m_program.trainer()->cycleTimer->isEnabled());
}

void AboutWindowTest::realOpenerStartsXdgOpen()
{
    // A stand-in for the desktop's opener, first on PATH: it notes its
    // arguments, one a line, then keeps running until the test lets it go.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile script(dir.filePath(QStringLiteral("xdg-open")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n"
                 "dir=$(dirname \"$0\")\n"
                 "printf '%s\\n' \"$@\" >\"$dir/arguments.part\"\n"
                 "mv \"$dir/arguments.part\" \"$dir/arguments\"\n"
                 "for _ in $(seq 600); do [ -e \"$dir/release\" ] && break; sleep 0.05; done\n"
                 ": >\"$dir/finished\"\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + path);
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
    m_program.application().setUrlOpener(std::make_unique<UrlOpener>());

    perform(Gesture::Click, m_program.about()->mailLink);
    QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("arguments"))));
    QFile arguments(dir.filePath(QStringLiteral("arguments")));
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    QCOMPARE(arguments.readAll(), QByteArray("mailto:we@mtn.example.org\n"));

    // The click has returned while the opener still runs: the program did
    // not wait for it, and it is no child of ours to be reaped.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("finished"))));
    QCOMPARE(testsupport::childProcessStates(), QStringList());
    QFile(dir.filePath(QStringLiteral("release"))).open(QIODevice::WriteOnly);
    QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("finished"))));
    QCOMPARE(testsupport::childProcessStates(), QStringList());
}

void AboutWindowTest::keysOnOk_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("hides");

    QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers() << true;
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers() << true;
    QTest::newRow("Esc") << Qt::Key_Escape << Qt::KeyboardModifiers() << false;
}

void AboutWindowTest::keysOnOk()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, hides);

    QCOMPARE(QApplication::focusWidget(), m_program.about()->okButton);
    const QPointer<AboutWindow> window = m_program.about();
    QTest::keyClick(m_program.about()->windowHandle(), key, modifiers);
    if (hides)
        QTRY_VERIFY(!m_program.about()->isVisible());
    else
        QVERIFY(m_program.about()->isVisible());
    // Hiding keeps the window: the next showing brings back the same one.
    QVERIFY2(window, "hiding destroyed the about window");
    QVERIFY(m_program.trainer()->isVisible());
}

void AboutWindowTest::titleBarCloseHides()
{
    const QPointer<AboutWindow> window = m_program.about();
    testsupport::XClient desktop;
    desktop.closeWindow(xcb_window_t(m_program.about()->winId()));
    QTRY_VERIFY(!m_program.about()->isVisible());
    QVERIFY2(window, "closing destroyed the about window");
    QVERIFY(m_program.trainer()->isVisible());

    QVERIFY(showAbout());
    QCOMPARE(QApplication::focusWidget(), m_program.about()->okButton);
}

void AboutWindowTest::undecodablePictureReportedOnce()
{
    // The header reads well, so the box takes the picture; decoding fails
    // only at the first paint.
    QFile file(QStringLiteral(FIXTURES_DIR "/undefined-huffman-table.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    PictureBox box(nullptr);
    box.setPicture(JpegPicture(file.readAll()));
    box.resize(40, 40);

    // Answers every message box that comes up, noting its text.
    QStringList messages;
    QTimer answerer;
    answerer.callOnTimeout([&messages] {
        if (auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            messages.append(message->text());
            message->accept();
        }
    });
    answerer.start(20);

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTRY_COMPARE(messages.size(), 1);
    // Later repaints leave the box empty and bring no second message.
    for (int i = 0; i < 5; ++i)
        box.repaint();
    // A box shows its error through a call queued from its paint; once a call
    // queued after the repaints has run, so has any such call.
    bool queuedAfterRepaints = false;
    QMetaObject::invokeMethod(
        qApp, [&queuedAfterRepaints] { queuedAfterRepaints = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(queuedAfterRepaints && !QApplication::activeModalWidget());
    QCOMPARE(messages, QStringList{QStringLiteral("JPEG error #%1.").arg(int(JERR_NO_HUFF_TABLE))});
}

QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
