// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "layoutloader.h"

#include "application.h"
#include "button.h"
#include "fontsubstitutes.h"
#include "form.h"
#include "image.h"
#include "label.h"
#include "labelaccessible.h"
#include "linklabel.h"
#include "limitedlineedit.h"
#include "memo.h"
#include "spinedit.h"
#include "timer.h"

#include <QApplication>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <map>
#include <ranges>

namespace {

using namespace layout;

// Each value is one bit, so a kind's allowed properties fit in one unsigned mask that
// checkProperties tests with a single AND. A new property needs a free bit here, a row in
// checkProperties, and a place in setProperties that applies it.
enum Property : unsigned {
    Geometry = 1 << 0,
    Text = 1 << 1,
    FontProperty = 1 << 2,
    Background = 1 << 3,
    Visibility = 1 << 4,
    MaxLength = 1 << 5,
    Spin = 1 << 6,
    Url = 1 << 7,
    Picture = 1 << 8,
    ReadOnly = 1 << 9,
    LabelledBy = 1 << 10,
};

using Handler = std::function<void()>;

// What the loader knows of each kind of control: how to create it, which
// properties it has, and the one event it raises, if any.
struct Kind {
    std::string_view name;
    unsigned properties;
    bool focusable;
    // Empty for a kind that raises no event; such kinds in the table leave `connect` null as well.
    std::string_view event;
    QObject *(*create)(QWidget *parent);
    void (*connect)(QObject *control, Handler handler);
};

// The cast is unchecked: a table row must pair `create` and `connect` for the same class. The
// control is also the context object of the connection, so the connection ends when the control is
// destroyed. Each signal goes through Application::invokeHandler rather than calling the handler
// directly.
template <class Control, class Signal>
void connectSignal(QObject *control, Signal signal, Handler handler)
{
    auto *typed = static_cast<Control *>(control);
    QObject::connect(typed, signal, typed, [handler = std::move(handler)] { Application::instance()->invokeHandler(handler); });
}

// The three bits add up to 1 + 4 + 16 = 21; a button, which adds Text (2), has the mask 23.
constexpr unsigned WidgetProperties = Geometry | FontProperty | Visibility;

const Kind kinds[] = {
    {"label", WidgetProperties | Text | Background, false, "click",
     [](QWidget *parent) -> QObject * { return new Label(parent); },
     [](QObject *c, Handler h) { connectSignal<Label>(c, &Label::clicked, std::move(h)); }},
    {"link", WidgetProperties | Text | Background | Url, false, "click",
     [](QWidget *parent) -> QObject * { return new LinkLabel(parent); },
     [](QObject *c, Handler h) { connectSignal<LinkLabel>(c, &LinkLabel::clicked, std::move(h)); }},
    {"button", WidgetProperties | Text, true, "click",
     [](QWidget *parent) -> QObject * { return new Button(parent); },
     [](QObject *c, Handler h) { connectSignal<Button>(c, &Button::clicked, std::move(h)); }},
    {"spinedit", WidgetProperties | Spin | LabelledBy, true, {},
     [](QWidget *parent) -> QObject * { return new SpinEdit(parent); }, nullptr},
    {"lineedit", WidgetProperties | Text | MaxLength | LabelledBy, true, {},
     [](QWidget *parent) -> QObject * { return new LimitedLineEdit(parent); }, nullptr},
    {"memo", WidgetProperties | Text | ReadOnly | LabelledBy, true, {},
     [](QWidget *parent) -> QObject * { return new Memo(parent); }, nullptr},
    {"image", Geometry | Visibility | Picture, false, {},
     [](QWidget *parent) -> QObject * { return new Image(parent); }, nullptr},
    {"timer", 0, false, "fire",
     [](QWidget *parent) -> QObject * { return new Timer(parent); },
     [](QObject *c, Handler h) { connectSignal<Timer>(c, &Timer::fired, std::move(h)); }},
};

// Being marked as never returning lets callers go on to dereference a search result right after
// the check that calls this.
[[noreturn]] void fail(const std::string &message)
{
    throw LayoutError("layout: " + message);
}

std::string quoted(std::string_view name)
{
    return '"' + std::string(name) + '"';
}

// The returned reference points into the static table, so applyResolved can keep its address for
// as long as it likes. `control` serves only to say in the error which control is at fault.
const Kind &kindNamed(std::string_view name, std::string_view control)
{
    const auto found = std::find_if(std::begin(kinds), std::end(kinds), [name](const Kind &kind) { return kind.name == name; });
    if (found == std::end(kinds))
        fail("control " + quoted(control) + " has unknown kind " + quoted(name));
    return *found;
}

// A palette role takes precedence over the RGB value. The palette is read at the time of the call,
// so the result is a fixed colour that does not follow a later palette change.
QColor resolve(const Colour &colour)
{
    if (colour.role)
        return QApplication::palette().color(*colour.role);
    return QColor::fromRgb(colour.rgb);
}

// A QFont holds no colour, so callers resolve `font.colour` separately and put it into a palette
// or pass it to the label.
QFont toQFont(const layout::Font &font)
{
    QFont result(installedFamily(QString::fromUtf8(font.family.data(), qsizetype(font.family.size()))));
    result.setPixelSize(font.pixelHeight);
    // Whole-pixel glyph advances, as the classic desktop draws its text;
    // they also keep texts as wide as the layouts were designed for.
    result.setHintingPreference(QFont::PreferFullHinting);
    result.setUnderline(font.underline);
    return result;
}

QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Runs before the control is created. A property counts as given when it differs from its empty or
// default state, so writing out `visible` as true on a timer goes unnoticed, while false is
// refused. `enabled` is not checked, since setProperties applies it to every kind.
void checkProperties(const Control &control, const Kind &kind)
{
    const std::pair<bool, std::pair<Property, const char *>> given[] = {
        {!control.geometry.isNull(), {Geometry, "geometry"}},
        {!control.text.empty(), {Text, "text"}},
        {control.font.has_value(), {FontProperty, "font"}},
        {control.colour.has_value(), {Background, "colour"}},
        {!control.visible, {Visibility, "visible"}},
        {control.maxLength.has_value(), {MaxLength, "maxLength"}},
        {control.spin.has_value(), {Spin, "spin"}},
        {!control.url.empty(), {Url, "url"}},
        {!control.picture.empty(), {Picture, "picture"}},
        {control.readOnly, {ReadOnly, "readOnly"}},
        {!control.labelledBy.empty(), {LabelledBy, "labelledBy"}},
    };
    for (const auto &[set, property] : given) {
        // For example, maxLength on a memo tests bit 32 against a mask without it, gets zero and
        // throws.
        if (set && !(kind.properties & property.first))
            fail("control " + quoted(control.name) + " of kind " + quoted(kind.name) + " has no property " + quoted(property.second));
    }
    // Tab order and focus must go together in both directions. The test is whether a number is
    // present, so position 0 counts as a tab order.
    if (control.tabOrder && !kind.focusable)
        fail("control " + quoted(control.name) + " cannot take the focus but has a tab order");
    if (!control.tabOrder && kind.focusable)
        fail("control " + quoted(control.name) + " takes the focus but has no tab order");
    if (control.on && control.on->event != kind.event)
        fail("control " + quoted(control.name) + " of kind " + quoted(kind.name) + " has no event " + quoted(control.on->event));
}

// A picture is a resource compiled into the program; a layout that names one
// that is missing is at fault.
JpegPicture readPicture(const Control &control)
{
    QFile file(toQString(control.picture));
    if (!file.open(QIODevice::ReadOnly))
        fail("control " + quoted(control.name) + " names missing picture " + quoted(control.picture));
    return JpegPicture(file.readAll());
}

// Expects a control that has passed checkProperties. The class of the object, not the name of its
// kind, decides which setters run.
void setProperties(QObject *object, const Control &control)
{
    // A timer is not a widget, so it must leave here, before the cast to QWidget below.
    if (auto *timer = qobject_cast<Timer *>(object)) {
        timer->setEnabled(control.enabled);
        return;
    }
    auto *widget = static_cast<QWidget *>(object);
    widget->setGeometry(control.geometry);
    const std::optional<QFont> font = control.font ? std::optional(toQFont(*control.font)) : std::nullopt;
    // Without a font in the layout this stays an invalid QColor, passed to a label along with the
    // empty font.
    const QColor fontColour = control.font ? resolve(control.font->colour) : QColor();
    auto *label = qobject_cast<Label *>(widget);
    // Edit fields draw with the Text role and buttons with ButtonText, so setting both serves
    // either. Labels are left out because they receive font and colour through setFromLayout.
    if (font && !label) {
        widget->setFont(*font);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Text, fontColour);
        palette.setColor(QPalette::ButtonText, fontColour);
        widget->setPalette(palette);
    }
    const QString text = toQString(control.text);
    if (label) {
        label->setFromLayout(text, font, fontColour);
        if (control.colour)
            label->setBackground(resolve(*control.colour));
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        button->setText(text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        edit->setText(text);
    } else if (auto *memo = qobject_cast<Memo *>(widget)) {
        memo->setPlainText(text);
        memo->setReadOnly(control.readOnly);
    }
    // These checks stand apart from the chain above because a control may need a step from both: a
    // line edit gets its text there and its typing limit here.
    if (auto *link = qobject_cast<LinkLabel *>(widget))
        link->setUrl(toQString(control.url));
    if (auto *image = qobject_cast<Image *>(widget); image && !control.picture.empty())
        image->setPicture(readPicture(control));
    // The line edit branch has already given a spin edit the layout's text, which is empty because
    // its kind has no Text property; setValue then writes the number. It does not clamp to the
    // range set just before.
    if (auto *spin = qobject_cast<SpinEdit *>(widget)) {
        spin->setRange(control.spin->minimum, control.spin->maximum);
        spin->setSingleStep(control.spin->step);
        spin->setValue(control.spin->value);
    }
    if (auto *edit = qobject_cast<LimitedLineEdit *>(widget); edit && control.maxLength)
        edit->setTypingLimit(*control.maxLength);
    widget->setVisible(control.visible);
    widget->setEnabled(control.enabled);
}

} // namespace

// Stops at the first error by throwing, and undoes nothing: a window whose layout failed keeps the
// title, colours and controls it had been given by then.
void LayoutLoader::applyResolved(Form &form, const FormLayout &layout, std::span<const ControlSlot> members, std::span<const HandlerSlot> handlers)
{
    form.setWindowTitle(toQString(layout.caption));
    // Set on the form before any control exists, so that a control without a font of its own
    // inherits this one through Qt's font propagation.
    form.setFont(toQFont(layout.font));
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, resolve(layout.colour));
    palette.setColor(QPalette::WindowText, resolve(layout.font.colour));
    form.setPalette(palette);
    form.setOuterGeometry(layout.geometry);

    // Borrows its pointers: `control` points into the layout and `kind` into the static table,
    // both of which outlast this call.
    struct Created {
        const Control *control;
        const Kind *kind;
        QObject *object;
    };
    std::vector<Created> created;
    // Searches in layout order and returns the end iterator for an unknown name. The iterator
    // holds only until the next push_back to `created`.
    const auto createdNamed = [&created](std::string_view name) {
        return std::find_if(created.begin(), created.end(), [name](const Created &c) { return c.control->name == name; });
    };
    for (const Control &control : layout.controls) {
        const Kind &kind = kindNamed(control.kind, control.name);
        // Names are the keys by which labels and members find their controls, so a second control
        // of the same name could never be reached.
        if (createdNamed(control.name) != created.end())
            fail("control " + quoted(control.name) + " appears twice");
        checkProperties(control, kind);
        QObject *object = kind.create(form.clientArea());
        object->setObjectName(toQString(control.name));
        if (qobject_cast<Timer *>(object))
            object->setParent(&form);
        setProperties(object, control);
        created.push_back({&control, &kind, object});
    }

    // A field's labels may come later in the layout, so they are looked up
    // once every control exists.
    for (const Created &c : created) {
        QList<Label *> labels;
        // Several labels are separated by spaces. Two spaces in a row yield an empty piece between
        // them, which is skipped rather than looked up.
        for (const auto name : std::views::split(c.control->labelledBy, ' ')) {
            const std::string_view labelName(name.begin(), name.end());
            if (labelName.empty())
                continue;
            const auto found = createdNamed(labelName);
            if (found == created.end())
                fail("control " + quoted(c.control->name) + " is labelled by unknown control " + quoted(labelName));
            auto *label = qobject_cast<Label *>(found->object);
            if (!label)
                fail("control " + quoted(c.control->name) + " is labelled by " + quoted(labelName) + ", which is no label");
            labels.append(label);
        }
        // The cast holds because checkProperties admits labelledBy only for kinds that are
        // widgets.
        if (!labels.empty())
            LabelAccessible::labelField(static_cast<QWidget *>(c.object), labels);
    }

    std::vector<Created> tabStops;
    std::copy_if(created.begin(), created.end(), std::back_inserter(tabStops), [](const Created &c) { return c.control->tabOrder.has_value(); });
    std::sort(tabStops.begin(), tabStops.end(), [](const Created &a, const Created &b) { return *a.control->tabOrder < *b.control->tabOrder; });
    // After sorting, the numbers must be exactly 0, 1, 2 and so on. With 0, 2 the check fails at
    // index 1 because of the gap; with 0, 1, 1 it fails at index 2 because of the duplicate.
    for (std::size_t i = 0; i < tabStops.size(); ++i) {
        if (*tabStops[i].control->tabOrder != int(i))
            fail("tab order of " + quoted(tabStops[i].control->name) + " is not " + std::to_string(i));
        // Qt takes the order as pairs, so each stop is chained to the one before it; going through
        // them in ascending order builds the whole sequence.
        if (i > 0)
            QWidget::setTabOrder(static_cast<QWidget *>(tabStops[i - 1].object), static_cast<QWidget *>(tabStops[i].object));
    }
    // The first tab stop has the focus when the window is first activated.
    if (!tabStops.empty())
        static_cast<QWidget *>(tabStops.front().object)->setFocus();

    // Starts with every control and loses each one that a member claims; what is left at the end
    // is an error.
    std::vector<std::string_view> unclaimed;
    for (const Created &c : created)
        unclaimed.push_back(c.control->name);
    for (const ControlSlot &member : members) {
        const auto found = createdNamed(member.name());
        if (found == created.end())
            fail("member " + quoted(member.name()) + " names no control");
        // Binding assigns the member and reports false when the control is not of the member's
        // class, in which case the member has become null.
        if (!member.bind(found->object))
            fail("member " + quoted(member.name()) + " does not fit a control of kind " + quoted(found->kind->name));
        std::erase(unclaimed, member.name());
    }
    if (!unclaimed.empty())
        fail("control " + quoted(unclaimed.front()) + " has no member in its window class");

    // Mirrors `unclaimed` for handlers. One handler may serve several controls: erasing its name a
    // second time simply finds nothing.
    std::vector<std::string_view> unused;
    for (const HandlerSlot &handler : handlers)
        unused.push_back(handler.name);
    for (const Created &c : created) {
        if (!c.control->on)
            continue;
        const std::string_view name = c.control->on->handler;
        const auto handler = std::find_if(handlers.begin(), handlers.end(), [name](const HandlerSlot &h) { return h.name == name; });
        if (handler == handlers.end())
            fail("control " + quoted(c.control->name) + " names unknown handler " + quoted(name));
        // The callable is passed by value and kept in the connection, so it survives the handler
        // table, which `apply` builds only for the duration of the call.
        c.kind->connect(c.object, handler->call);
        std::erase(unused, name);
    }
    if (!unused.empty())
        fail("handler " + quoted(unused.front()) + " is bound to no event");
}
