// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The layout loader's refusals: each row is a small layout with one fault,
// one row for every error the loader raises, and the message it must stop
// with. No window is shown.

#include "platform/button.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/layoutloader.h"

#include <QTest>

#include <functional>
#include <initializer_list>
#include <span>

namespace {

using namespace layout;

// A window class with a member of each kind the rows need and two handlers.
struct BrokenForm : Form {
    Label *caption = nullptr;
    Button *button = nullptr;
    Image *picture = nullptr;
    void press() {}
    void spare() {}
};

using Handlers = std::initializer_list<std::pair<std::string_view, void (BrokenForm::*)()>>;

void load(BrokenForm &form, std::span<const Control> controls, std::initializer_list<ControlSlot> members, Handlers handlers)
{
    const FormLayout formLayout{.caption = u"", .geometry = {0, 0, 100, 100}, .controls = controls};
    LayoutLoader::apply(form, formLayout, members, handlers);
}

constexpr QRect somewhere{0, 0, 10, 10};

} // namespace

using Loading = std::function<void(BrokenForm &)>;
Q_DECLARE_METATYPE(Loading)

class LayoutLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void brokenLayoutsAreRefused_data();
    void brokenLayoutsAreRefused();
};

void LayoutLoaderTest::brokenLayoutsAreRefused_data()
{
    QTest::addColumn<Loading>("loading");
    QTest::addColumn<QString>("error");

    QTest::newRow("unknown kind") << Loading([](BrokenForm &form) {
        static constexpr Control controls[] = {{.name = "caption", .kind = "dial", .geometry = somewhere}};
        load(form, controls, {{"caption", form.caption}}, {});
    }) << "layout: control \"caption\" has unknown kind \"dial\"";
    QTest::newRow("duplicate name") << Loading([](BrokenForm &form) {
        static constexpr Control controls[] = {{.name = "caption", .kind = "label", .geometry = somewhere}, {.name = "caption", .kind = "label", .geometry = somewhere}};
        load(form, controls, {{"caption", form.caption}}, {});
    }) << "layout: control \"caption\" appears twice";
    QTest::newRow("property the kind lacks") << Loading([](BrokenForm &form) {
        static constexpr Control controls[] = {{.name = "caption", .kind = "label", .geometry = somewhere, .maxLength = 10}};
        load(form, controls, {{"caption", form.caption}}, {});
    }) << "layout: control \"caption\" of kind \"label\" has no property \"maxLength\"";
    QTest::newRow("event the kind lacks") << Loading([](BrokenForm &form) {
        static constexpr Control controls[] = {{.name = "caption", .kind = "label", .geometry = somewhere, .on = Event{"fire", "press"}}};
        load(form, controls, {{"caption", form.caption}}, {{"press", &BrokenForm::press}});
    }) << "layout: control \"caption\" of kind \"label\" has no event \"fire\"";
    QTest::newRow("tab order on a control that takes no focus") << Loading([](BrokenForm &form) {
        static constexpr Control controls[] = {{.name = "caption", .kind = "label", .geometry = somewhere, .tabOrder = 0}};
        load(form, controls, {{"caption", form.caption}}, {});
    }) << "layout: control \"caption\" cannot take the focus but has a tab order";
    QTest::newRow("focusable control without a tab order") << Loading([](BrokenForm &form) {
        static constexpr Control controls[] = {{.name = "button", .kind = "button", .geometry = somewhere}};
        load(form, controls, {{"button", form.button}}, {});
    }) << "layout: control \"button\" takes the focus but has no tab order";
    QTest::newRow("tab order with a gap") << Loading([](BrokenForm &form) {
        static constexpr Control controls[] = {{.name = "button", .kind = "button", .geometry = somewhere, .tabOrder = 1}};
        load(form, controls, {{"button", form.button}}, {});
    }) << "layout: tab order of \"button\" is not 0";
    QTest::newRow("missing picture") << Loading([](BrokenForm &form) {
        static constexpr Control controls[] = {{.name = "picture", .kind = "image", .geometry = somewhere, .picture = ":/missing.jpg"}};
        load(form, controls, {{"picture", form.picture}}, {});
    }) << "layout: control \"picture\" names missing picture \":/missing.jpg\"";
    QTest::newRow("labelled by an unknown control") << Loading([](BrokenForm &form) {
        static constexpr Control controls[] = {{.name = "caption", .kind = "label", .geometry = somewhere},
                                               {.name = "field", .kind = "lineedit", .geometry = somewhere, .labelledBy = "caption missing", .tabOrder = 0}};
        load(form, controls, {{"caption", form.caption}}, {});
    }) << "layout: control \"field\" is labelled by unknown control \"missing\"";
    QTest::newRow("labelled by a control that is no label") << Loading([](BrokenForm &form) {
        static constexpr Control controls[] = {{.name = "field", .kind = "lineedit", .geometry = somewhere, .labelledBy = "field", .tabOrder = 0}};
        load(form, controls, {}, {});
    }) << "layout: control \"field\" is labelled by \"field\", which is no label";
    QTest::newRow("member naming no control") << Loading([](BrokenForm &form) {
        static constexpr Control controls[] = {{.name = "caption", .kind = "label", .geometry = somewhere}};
        load(form, controls, {{"caption", form.caption}, {"button", form.button}}, {});
    }) << "layout: member \"button\" names no control";
    QTest::newRow("member of another kind") << Loading([](BrokenForm &form) {
        static constexpr Control controls[] = {{.name = "caption", .kind = "label", .geometry = somewhere}};
        load(form, controls, {{"caption", form.button}}, {});
    }) << "layout: member \"caption\" does not fit a control of kind \"label\"";
    QTest::newRow("control without a member") << Loading([](BrokenForm &form) {
        static constexpr Control controls[] = {{.name = "caption", .kind = "label", .geometry = somewhere},
                                               {.name = "button", .kind = "button", .geometry = somewhere, .tabOrder = 0}};
        load(form, controls, {{"caption", form.caption}}, {});
    }) << "layout: control \"button\" has no member in its window class";
    QTest::newRow("unknown handler") << Loading([](BrokenForm &form) {
        static constexpr Control controls[] = {{.name = "button", .kind = "button", .geometry = somewhere, .tabOrder = 0, .on = Event{"click", "pres"}}};
        load(form, controls, {{"button", form.button}}, {{"press", &BrokenForm::press}});
    }) << "layout: control \"button\" names unknown handler \"pres\"";
    QTest::newRow("unused handler") << Loading([](BrokenForm &form) {
        static constexpr Control controls[] = {{.name = "button", .kind = "button", .geometry = somewhere, .tabOrder = 0, .on = Event{"click", "press"}}};
        load(form, controls, {{"button", form.button}}, {{"press", &BrokenForm::press}, {"spare", &BrokenForm::spare}});
    }) << "layout: handler \"spare\" is bound to no event";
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
