// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// A label keeps the picture it last drew and only copies it while nothing
// changes. Each row changes one thing the picture depends on and checks that
// the next paint shows it: the pixels are those of a label drawn afresh, not
// the ones drawn before.

#include "platform/controls/label.h"

#include <QTest>

#include <functional>

namespace {

// A label on a window of its own, as a layout places one, with the display's
// font and colours, or without a background of its own.
struct LabelOnWindow {
    explicit LabelOnWindow(bool ownBackground)
        : label(&window)
    {
        label.setInitialText(QStringLiteral("12"));
        label.setFontFamily(QStringLiteral("Times New Roman"));
        label.setPixelHeight(24);
        label.setTextColour(Qt::red);
        if (ownBackground)
            label.setBackground(QColor(0, 128, 0));
        // Setting the text measures the label, as a window's handler does.
        label.setText(QStringLiteral("12"));
    }

    QImage picture() { return label.grab().toImage(); }

    QWidget window;
    Label label;
};

} // namespace

using Change = std::function<void(LabelOnWindow &)>;
Q_DECLARE_METATYPE(Change)

class LabelTest : public QObject {
    Q_OBJECT

private slots:
    void pictureFollowsChanges_data();
    void pictureFollowsChanges();
};

void LabelTest::pictureFollowsChanges_data()
{
    QTest::addColumn<bool>("ownBackground");
    QTest::addColumn<Change>("change");

    // "12" and "21" take the same room, so the label keeps its size.
    const Change samePlaceNewPhrase = [](LabelOnWindow &shown) { shown.label.setText(QStringLiteral("21")); };
    const Change windowColour = [](LabelOnWindow &shown) {
        QPalette palette = shown.window.palette();
        palette.setColor(QPalette::Window, QColor(0, 0, 255));
        shown.window.setPalette(palette);
    };
    QTest::newRow("phrase of the same size") << true << samePlaceNewPhrase;
    QTest::newRow("phrase of the same size, window's background") << false << samePlaceNewPhrase;
    QTest::newRow("window's colour") << false << windowColour;
    QTest::newRow("own background") << true << Change([](LabelOnWindow &shown) { shown.label.setBackground(QColor(0, 255, 255)); });
    QTest::newRow("text colour") << true << Change([](LabelOnWindow &shown) { shown.label.setTextColour(Qt::white); });
}

void LabelTest::pictureFollowsChanges()
{
    QFETCH(bool, ownBackground);
    QFETCH(Change, change);

    LabelOnWindow shown(ownBackground);
    const QSize size = shown.label.size();
    const QImage before = shown.picture();
    change(shown);
    const QImage after = shown.picture();

    // The same change made before the first paint, so nothing was kept.
    LabelOnWindow fresh(ownBackground);
    change(fresh);
    QCOMPARE(shown.label.size(), size);
    QVERIFY2(after != before, "the label still shows its old picture");
    QCOMPARE(after, fresh.picture());
}

QTEST_MAIN(LabelTest)
#include "label_test.moc"
