// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/forms/layoutloader.h"

#include "platform/forms/application.h"
#include "platform/controls/button.h"
#include "platform/forms/form.h"
#include "platform/core/installedfont.h"
#include "platform/controls/label.h"
#include "platform/controls/labelaccessible.h"
#include "platform/controls/limitedlineedit.h"
#include "platform/controls/linklabel.h"
#include "platform/controls/memo.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/spinedit.h"
#include "platform/controls/timer.h"

#include <QApplication>
#include <QFile>

#include <algorithm>

namespace {

using namespace layout;

// Every fault in a layout ends here as a LayoutError. Because it never returns, callers go on
// after their check as if it had passed.
[[noreturn]] void fail(const std::string &message)
{
    throw LayoutError("layout: " + message);
}

std::string quoted(std::string_view name)
{
    return '"' + std::string(name) + '"';
}

// A role wins over the fixed value, and is looked up in the palette as it is now, so a later
// palette change does not reach colours already resolved. With no role, as in a default Colour,
// the rgb value is used and comes out opaque.
QColor resolve(const Colour &colour)
{
    if (colour.role)
        return QApplication::palette().color(*colour.role);
    return QColor::fromRgb(colour.rgb);
}

QFont toQFont(const layout::Font &font)
{
    // A string_view need not end in a null character, so its length is passed along; the two
    // toQString() overloads do the same.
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

// What every kind drawn on the window has, set once its kind's own
// properties are. A label draws its own text, so only the other kinds take
// their font here.
template <class Properties>
void setWidgetProperties(QWidget *widget, const Properties &properties)
{
    // The requires tests let one template serve every kind: a kind whose properties have no font
    // or no enabled member skips that block at compile time. The cast also catches LinkLabel,
    // which is a Label.
    if constexpr (requires { properties.font; }) {
        if (properties.font && !qobject_cast<Label *>(widget)) {
            widget->setFont(toQFont(*properties.font));
            const QColor colour = resolve(properties.font->colour);
            QPalette palette = widget->palette();
            // Both roles get the colour, so it reaches controls that draw with Text as well as
            // those that draw with ButtonText. Working on a copy of the palette keeps its other
            // roles.
            palette.setColor(QPalette::Text, colour);
            palette.setColor(QPalette::ButtonText, colour);
            widget->setPalette(palette);
        }
    }
    if constexpr (requires { properties.enabled; })
        widget->setEnabled(properties.enabled);
    widget->setVisible(properties.visible);
}

template <class Properties>
void setLabelProperties(Label *label, const Properties &properties)
{
    // Without a font in the row, the label receives no font and an invalid colour in its place.
    const std::optional<QFont> font = properties.font ? std::optional(toQFont(*properties.font)) : std::nullopt;
    label->setFromLayout(toQString(properties.text), font, properties.font ? resolve(properties.font->colour) : QColor());
    if (properties.colour)
        label->setBackground(resolve(*properties.colour));
    setWidgetProperties(label, properties);
}

} // namespace

// Runs before any control exists. The name views and the form reference are kept, not copied, so
// the layout and the form must outlive the loader; apply() keeps it only for the length of its own
// call.
LayoutLoader::LayoutLoader(Form &form, std::u16string_view caption, const QRect &geometry, const layout::Font &font, const layout::Colour &colour)
    : m_form(form)
{
    form.setWindowTitle(toQString(caption));
    form.setFont(toQFont(font));
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, resolve(colour));
    palette.setColor(QPalette::WindowText, resolve(font.colour));
    form.setPalette(palette);
    form.setOuterGeometry(geometry);
}

// Names must be unique because labelField() finds a control by name alone. The check is a linear
// search over the controls so far. A rejected control already has its parent, which still owns and
// deletes it. Only controls recorded with a tab order become tab stops.
void LayoutLoader::add(std::string_view name, QObject *control, QWidget *widget, std::optional<int> tabOrder)
{
    if (std::any_of(m_created.begin(), m_created.end(), [name](const Created &c) { return c.name == name; }))
        fail("control " + quoted(name) + " appears twice");
    control->setObjectName(toQString(name));
    m_created.push_back({name, widget, tabOrder});
}

// The new widget belongs to the form's client area, so the returned pointer carries no ownership.
// Its name is checked before anything is set on it.
template <class Widget, class Properties>
Widget *LayoutLoader::place(std::string_view name, const Properties &properties, std::optional<int> tabOrder)
{
    auto *widget = new Widget(m_form.clientArea());
    add(name, widget, widget, tabOrder);
    // A label measures its text against the rectangle the layout gives it,
    // so every control is placed before its other properties are set.
    widget->setGeometry(properties.geometry);
    return widget;
}

Label *LayoutLoader::create(std::string_view name, const LabelProperties &properties)
{
    auto *label = place<Label>(name, properties);
    setLabelProperties(label, properties);
    return label;
}

LinkLabel *LayoutLoader::create(std::string_view name, const LinkProperties &properties)
{
    auto *link = place<LinkLabel>(name, properties, properties.tabOrder.value);
    setLabelProperties(link, properties);
    link->setUrl(toQString(properties.url.value));
    return link;
}

Button *LayoutLoader::create(std::string_view name, const ButtonProperties &properties)
{
    auto *button = place<Button>(name, properties, properties.tabOrder.value);
    button->setText(toQString(properties.text));
    setWidgetProperties(button, properties);
    return button;
}

SpinEdit *LayoutLoader::create(std::string_view name, const SpinEditProperties &properties)
{
    const SpinRange &range = properties.range.value;
    // Checked before the control is created. Equal limits are allowed: 5 to 5 with value 5 and
    // step 1 passes, while 1 to 10 with value 0 fails, as does a step of 0.
    if (range.minimum > range.maximum || range.value < range.minimum || range.value > range.maximum || range.step <= 0)
        fail("control " + quoted(name) + " has a range whose value or step does not fit it");
    auto *spin = place<SpinEdit>(name, properties, properties.tabOrder.value);
    // The limits go in before the value, so that the value is set against the range just checked.
    spin->setRange(range.minimum, range.maximum);
    spin->setSingleStep(range.step);
    spin->setValue(range.value);
    spin->setArrowNames(toQString(properties.arrowNames.value.up), toQString(properties.arrowNames.value.down));
    setWidgetProperties(spin, properties);
    return spin;
}

LimitedLineEdit *LayoutLoader::create(std::string_view name, const LineEditProperties &properties)
{
    auto *edit = place<LimitedLineEdit>(name, properties, properties.tabOrder.value);
    // The text goes in before the row's typing limit is in force; a row without a limit leaves the
    // control's own setting alone.
    edit->setText(toQString(properties.text));
    if (properties.typingLimit)
        edit->setTypingLimit(*properties.typingLimit);
    setWidgetProperties(edit, properties);
    return edit;
}

Memo *LayoutLoader::create(std::string_view name, const MemoProperties &properties)
{
    auto *memo = place<Memo>(name, properties, properties.tabOrder.value);
    memo->setPlainText(toQString(properties.text));
    memo->setReadOnly(properties.readOnly);
    setWidgetProperties(memo, properties);
    return memo;
}

PictureBox *LayoutLoader::create(std::string_view name, const PictureBoxProperties &properties)
{
    // A picture is a resource compiled into the program; a layout that names
    // one that is missing is at fault.
    QFile file(toQString(properties.picture.value));
    // Opened before the box is created, so a missing picture leaves neither a widget nor a
    // recorded name behind.
    if (!file.open(QIODevice::ReadOnly))
        fail("control " + quoted(name) + " names missing picture " + quoted(properties.picture.value));
    auto *box = place<PictureBox>(name, properties);
    box->setPicture(JpegPicture(file.readAll()));
    setWidgetProperties(box, properties);
    return box;
}

Timer *LayoutLoader::create(std::string_view name, const TimerProperties &properties)
{
    auto *timer = new Timer(&m_form);
    // A timer has no widget and no tab order, which keeps it out of setTabOrder(). The form itself
    // owns it, not the client area.
    add(name, timer, nullptr);
    timer->setEnabled(properties.enabled);
    return timer;
}

void LayoutLoader::labelField(std::string_view field, const QList<Label *> &labels)
{
    // nameFields() calls this for every row, timers included, whose recorded widget is null.
    // Returning here for rows without labels keeps those away from the assertion below.
    if (labels.empty())
        return;
    const auto created = std::find_if(m_created.begin(), m_created.end(), [field](const Created &c) { return c.name == field; });
    Q_ASSERT(created != m_created.end() && created->widget);
    LabelAccessible::labelField(created->widget, labels);
}

// Lets the template code in the header raise the error, since fail() is visible only in this
// source file.
void LayoutLoader::failLabelledByMissing(std::string_view field)
{
    fail("control " + quoted(field) + " is labelled by a label the layout does not create");
}

// Tab orders must run 0, 1, 2 and so on without gaps or repeats, though rows may give them in any
// sequence. Rows with 2, 0, 1 sort to 0, 1, 2 and pass; 0, 2 fails at position 1, and 0, 1, 1 at
// position 2.
void LayoutLoader::setTabOrder()
{
    std::vector<Created> tabStops;
    std::copy_if(m_created.begin(), m_created.end(), std::back_inserter(tabStops), [](const Created &c) { return c.tabOrder.has_value(); });
    // Stable, so of two controls with the same number the one created later is named in the error.
    std::stable_sort(tabStops.begin(), tabStops.end(), [](const Created &a, const Created &b) { return *a.tabOrder < *b.tabOrder; });
    for (std::size_t i = 0; i < tabStops.size(); ++i) {
        if (*tabStops[i].tabOrder != int(i))
            fail("tab order of " + quoted(tabStops[i].name) + " is not " + std::to_string(i));
        // Each call links one neighbouring pair, so going through them in ascending order builds
        // the whole chain.
        if (i > 0)
            QWidget::setTabOrder(tabStops[i - 1].widget, tabStops[i].widget);
    }
    // The first tab stop has the focus when the window is first activated.
    if (!tabStops.empty())
        tabStops.front().widget->setFocus();
}

namespace {

// The control is both sender and context, so the connection ends with it. Handlers are not called
// directly but passed to the application's invokeHandler(), which makes that the one place all of
// them go through.
template <class Control, class Signal>
void connectSignal(Control *control, Signal signal, std::function<void()> handler)
{
    QObject::connect(control, signal, control, [handler = std::move(handler)] { Application::instance()->invokeHandler(handler); });
}

} // namespace

void LayoutLoader::connectEvent(Label *label, Handler handler)
{
    connectSignal(label, &Label::clicked, std::move(handler));
}

void LayoutLoader::openOnClick(LinkLabel *link)
{
    // The URL is read at the click, not when connecting, so a later change to it counts. The
    // captured pointer cannot outlast the link, as the connection goes with it.
    connectSignal(link, &LinkLabel::clicked, [link] { Application::instance()->urlOpener().open(link->url()); });
}

void LayoutLoader::connectEvent(Button *button, Handler handler)
{
    connectSignal(button, &Button::clicked, std::move(handler));
}

void LayoutLoader::connectEvent(Timer *timer, Handler handler)
{
    connectSignal(timer, &Timer::fired, std::move(handler));
}
