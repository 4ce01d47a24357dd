// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The layout loader's refusals: each row is a small layout with one fault,
// one row for every error the loader raises, and the message it must stop
// with. No window is shown.

#include "platform/controls/button.h"
#include "platform/forms/form.h"
#include "platform/controls/label.h"
#include "platform/forms/layoutloader.h"
#include "platform/controls/limitedlineedit.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/spinedit.h"

#include <QTest>

#include <functional>
#include <span>

namespace {

using namespace layout;

// A window class with a member of each kind the rows need.
struct BrokenForm : Form {
    Label *caption = nullptr;
    Label *note = nullptr;
    Button *button = nullptr;
    LimitedLineEdit *field = nullptr;
    SpinEdit *tempo = nullptr;
    PictureBox *picture = nullptr;
};

void load(BrokenForm &form, std::span<const Control<BrokenForm>> controls)
{
    LayoutLoader::apply(form, FormLayout<BrokenForm>{.caption = u"", .geometry = {0, 0, 100, 100}, .controls = controls});
}

constexpr QRect somewhere{0, 0, 10, 10};
constexpr ArrowNames arrows{.up = u"+", .down = u"-"};

} // namespace

using Loading = std::function<void(BrokenForm &)>;
Q_DECLARE_METATYPE(Loading)

class LayoutLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void brokenLayoutsAreRefused_data();
    void brokenLayoutsAreRefused();
};

// The rows are the faults the compiler cannot see. These no longer compile
// at all, since a row refers to its member and handler through pointers and
// the member's type decides the kind and its properties: an unknown kind, a
// property or an event the kind lacks, a tab order on a control that takes
// no focus or none on one that does, a spin edit without its range or its
// arrows' names, a link without its URL, a picture box without its picture,
// a field labelled by a control that is no label, a member or a handler
// misspelt or of the wrong type, and a control without a member.
void LayoutLoaderTest::brokenLayoutsAreRefused_data()
{
    QTest::addColumn<Loading>("loading");
    QTest::addColumn<QString>("error");

    QTest::newRow("member given two rows") << Loading([](BrokenForm &form) {
        static constexpr Control<BrokenForm> controls[] = {control<&BrokenForm::caption>({.geometry = somewhere}),
                                                           control<&BrokenForm::caption>({.geometry = somewhere})};
        load(form, controls);
    }) << "layout: control \"caption\" appears twice";
    QTest::newRow("tab order with a gap") << Loading([](BrokenForm &form) {
        static constexpr Control<BrokenForm> controls[] = {control<&BrokenForm::button>({.geometry = somewhere, .tabOrder = 1})};
        load(form, controls);
    }) << "layout: tab order of \"button\" is not 0";
    QTest::newRow("tab order given twice") << Loading([](BrokenForm &form) {
        static constexpr Control<BrokenForm> controls[] = {control<&BrokenForm::button>({.geometry = somewhere, .tabOrder = 0}),
                                                           control<&BrokenForm::field>({.geometry = somewhere, .tabOrder = 0})};
        load(form, controls);
    }) << "layout: tab order of \"field\" is not 1";
    QTest::newRow("missing picture") << Loading([](BrokenForm &form) {
        static constexpr Control<BrokenForm> controls[] = {control<&BrokenForm::picture>({.geometry = somewhere, .picture = ":/missing.jpg"})};
        load(form, controls);
    }) << "layout: control \"picture\" names missing picture \":/missing.jpg\"";
    QTest::newRow("labelled by a label the layout does not create") << Loading([](BrokenForm &form) {
        static constexpr Control<BrokenForm> controls[] = {
            control<&BrokenForm::caption>({.geometry = somewhere}),
            control<&BrokenForm::field>({.geometry = somewhere, .tabOrder = 0}, {&BrokenForm::caption, &BrokenForm::note})};
        load(form, controls);
    }) << "layout: control \"field\" is labelled by a label the layout does not create";
    QTest::newRow("spin value outside its range") << Loading([](BrokenForm &form) {
        static constexpr Control<BrokenForm> controls[] = {control<&BrokenForm::tempo>(
            {.geometry = somewhere, .range = SpinRange{.minimum = 100, .maximum = 200, .step = 10, .value = 0}, .arrowNames = arrows, .tabOrder = 0})};
        load(form, controls);
    }) << "layout: control \"tempo\" has a range whose value or step does not fit it";
    QTest::newRow("spin range upside down") << Loading([](BrokenForm &form) {
        static constexpr Control<BrokenForm> controls[] = {control<&BrokenForm::tempo>(
            {.geometry = somewhere, .range = SpinRange{.minimum = 200, .maximum = 100, .step = 10, .value = 150}, .arrowNames = arrows, .tabOrder = 0})};
        load(form, controls);
    }) << "layout: control \"tempo\" has a range whose value or step does not fit it";
    QTest::newRow("spin step that does not step") << Loading([](BrokenForm &form) {
        static constexpr Control<BrokenForm> controls[] = {control<&BrokenForm::tempo>(
            {.geometry = somewhere, .range = SpinRange{.minimum = 100, .maximum = 200, .step = 0, .value = 150}, .arrowNames = arrows, .tabOrder = 0})};
        load(form, controls);
    }) << "layout: control \"tempo\" has a range whose value or step does not fit it";
}

void LayoutLoaderTest::brokenLayoutsAreRefused()
{
    QFETCH(Loading, loading);
    QFETCH(QString, error);

    BrokenForm form;
    try {
        loading(form);
        QFAIL("the layout was applied");
    } catch (const LayoutError &thrown) {
        QCOMPARE(QString::fromUtf8(thrown.what()), error);
    }
}

QTEST_MAIN(LayoutLoaderTest)
#include "layout_loader_test.moc"
