// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

// A window's layout as plain data. Each window class keeps one FormLayout
// with its controls in creation order; LayoutLoader turns it into widgets.
//
// A row names its control once, by the window class member that receives it:
// control<&TrainerWindow::largeDisplay>({...}). The compiler checks that the
// member exists; the member's type decides the control's kind and so which
// properties the row may give, and an event handler is a member function of
// the same class, passed as &TrainerWindow::startOrStop. A property that is
// required, such as a focusable control's tab order or a spin edit's range,
// has no default, so a row without it does not compile. The control's object
// name, which assistive technology and tests go by, is the member's own name.

#include <QPalette>
#include <QRect>
#include <QRgb>

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

class Button;
class Label;
class LimitedLineEdit;
class LinkLabel;
class Memo;
class PictureBox;
class SpinEdit;
class Timer;

namespace layout {

// A colour of the application's palette, named by its role, or a fixed one.
// The palette colours follow the desktop's classic scheme; the fixed ones are
// the pure colours of the 16-colour VGA set.
struct Colour {
    std::optional<QPalette::ColorRole> role = {};
    QRgb rgb = 0;
};

inline constexpr Colour paletteWindow{QPalette::Window};         // window faces
inline constexpr Colour paletteWindowText{QPalette::WindowText}; // window text
inline constexpr Colour green{{}, qRgb(0, 128, 0)};
inline constexpr Colour red{{}, qRgb(255, 0, 0)};
inline constexpr Colour blue{{}, qRgb(0, 0, 255)};
inline constexpr Colour aqua{{}, qRgb(0, 255, 255)};
inline constexpr Colour white{{}, qRgb(255, 255, 255)};

// A font with its character height in pixels, not counting internal leading.
struct Font {
    std::string_view family = "MS Sans Serif";
    int pixelHeight = 11;
    Colour colour = paletteWindowText;
    bool underline = false;
};

// A property a row must give: it has no default, so leaving it out of a
// row's initialiser does not compile.
template <class T>
struct Required {
    template <class U>
        requires std::is_convertible_v<U, T>
    constexpr Required(U given)
        : value(given)
    {
    }
    T value;
};

struct SpinRange {
    int minimum;
    int maximum;
    int step;
    int value;
};

// What assistive technology calls a spin edit's two arrows.
struct ArrowNames {
    std::u16string_view up;
    std::u16string_view down;
};

// The properties of each kind of control. Fields left at their defaults are
// not applied.
struct LabelProperties {
    QRect geometry = {};
    std::u16string_view text = {};
    std::optional<Font> font = {};
    std::optional<Colour> colour = {}; // background
    bool visible = true;
    bool enabled = true;
};

struct LinkProperties {
    QRect geometry = {};
    std::u16string_view text = {};
    std::optional<Font> font = {};
    std::optional<Colour> colour = {}; // background
    Required<std::string_view> url;    // what a click opens
    bool visible = true;
    bool enabled = true;
    Required<int> tabOrder;
};

struct ButtonProperties {
    QRect geometry = {};
    std::u16string_view text = {};
    std::optional<Font> font = {};
    bool visible = true;
    bool enabled = true;
    Required<int> tabOrder;
};

struct SpinEditProperties {
    QRect geometry = {};
    Required<SpinRange> range;
    Required<ArrowNames> arrowNames;
    std::optional<Font> font = {};
    bool visible = true;
    bool enabled = true;
    Required<int> tabOrder;
};

struct LineEditProperties {
    QRect geometry = {};
    std::u16string_view text = {};
    std::optional<int> typingLimit = {};
    std::optional<Font> font = {};
    bool visible = true;
    bool enabled = true;
    Required<int> tabOrder;
};

struct MemoProperties {
    QRect geometry = {};
    std::u16string_view text = {};
    bool readOnly = false;
    std::optional<Font> font = {};
    bool visible = true;
    bool enabled = true;
    Required<int> tabOrder;
};

struct PictureBoxProperties {
    QRect geometry = {};
    Required<std::string_view> picture; // resource holding a JPEG
    bool visible = true;
};

struct TimerProperties {
    bool enabled = true;
};

// Each kind of control: the properties a row gives it, whether it raises an
// event a handler can take, and whether labels beside it name it for
// assistive technology.
template <class Widget>
struct Kind;
template <>
struct Kind<Label> {
    using Properties = LabelProperties;
    static constexpr bool hasEvent = true; // a click
    static constexpr bool namedByLabels = false;
};
template <>
struct Kind<LinkLabel> {
    using Properties = LinkProperties;
    static constexpr bool hasEvent = false; // a click opens the row's URL
    static constexpr bool namedByLabels = false;
};
template <>
struct Kind<Button> {
    using Properties = ButtonProperties;
    static constexpr bool hasEvent = true; // a click
    static constexpr bool namedByLabels = false;
};
template <>
struct Kind<SpinEdit> {
    using Properties = SpinEditProperties;
    static constexpr bool hasEvent = false;
    static constexpr bool namedByLabels = true;
};
template <>
struct Kind<LimitedLineEdit> {
    using Properties = LineEditProperties;
    static constexpr bool hasEvent = false;
    static constexpr bool namedByLabels = true;
};
template <>
struct Kind<Memo> {
    using Properties = MemoProperties;
    static constexpr bool hasEvent = false;
    static constexpr bool namedByLabels = true;
};
template <>
struct Kind<PictureBox> {
    using Properties = PictureBoxProperties;
    static constexpr bool hasEvent = false;
    static constexpr bool namedByLabels = false;
};
template <>
struct Kind<Timer> {
    using Properties = TimerProperties;
    static constexpr bool hasEvent = true; // it fires
    static constexpr bool namedByLabels = false;
};

// An edit field's labels, up to two, whose texts name it for assistive
// technology.
template <class F>
using Labels = std::array<Label *F::*, 2>;

// One kind's row: the member that receives the control, and its properties.
template <class F, class Widget>
struct Entry {
    Widget *F::*member;
    typename Kind<Widget>::Properties properties;
};

template <class F>
using AnyEntry = std::variant<Entry<F, Label>, Entry<F, LinkLabel>, Entry<F, Button>, Entry<F, SpinEdit>, Entry<F, LimitedLineEdit>,
                              Entry<F, Memo>, Entry<F, PictureBox>, Entry<F, Timer>>;

// One control of a window of class F.
template <class F>
struct Control {
    std::string_view name; // the member's name, the control's object name
    AnyEntry<F> entry;
    void (F::*handler)() = nullptr; // takes the control's event
    Labels<F> labelledBy = {};
};

template <class F>
struct FormLayout {
    std::u16string_view caption;
    QRect geometry; // outer rectangle on the screen, frame and caption included
    Font font = {};
    Colour colour = paletteWindow;
    std::span<const Control<F>> controls;
};

namespace detail {

template <class MemberPointer>
struct MemberOf;
template <class F, class Widget>
struct MemberOf<Widget *F::*> {
    using Class = F;
    using Type = Widget;
};

// The member's name as the compiler spells the template argument in the
// function's own name: "... [with auto Member = &TrainerWindow::largeDisplay]"
// (GCC) or "... [Member = &TrainerWindow::largeDisplay]" (Clang). Evaluated
// at compile time, so a spelling it cannot read stops the build.
template <auto Member>
consteval std::string_view memberName()
{
    const std::string_view function = __PRETTY_FUNCTION__;
    const std::string_view marker = "Member = &";
    const auto start = function.find(marker);
    const auto end = function.find_first_of(";]", start);
    if (start == std::string_view::npos || end == std::string_view::npos)
        throw "the compiler's spelling of a member pointer cannot be read";
    const std::string_view pointer = function.substr(start + marker.size(), end - start - marker.size());
    const auto scope = pointer.rfind("::");
    if (scope == std::string_view::npos)
        throw "the compiler's spelling of a member pointer cannot be read";
    return pointer.substr(scope + 2);
}

// The reading is checked on whichever compiler builds the program: a
// spelling it misreads, rather than one it cannot read at all, stops the
// build here instead of naming controls wrongly.
struct SpellingProbe {
    Label *plainMember;
};
template <class T>
struct TemplateProbe {
    struct Nested {
        Label *nestedMember;
    };
};
static_assert(memberName<&SpellingProbe::plainMember>() == "plainMember");
static_assert(memberName<&TemplateProbe<int>::Nested::nestedMember>() == "nestedMember");

} // namespace detail

template <auto Member>
using ClassOf = typename detail::MemberOf<decltype(Member)>::Class;
template <auto Member>
using WidgetOf = typename detail::MemberOf<decltype(Member)>::Type;
template <auto Member>
using PropertiesOf = typename Kind<WidgetOf<Member>>::Properties;

// A control that raises no event and names no labels, or one whose event
// nothing takes.
template <auto Member>
constexpr Control<ClassOf<Member>> control(PropertiesOf<Member> properties)
{
    return {.name = detail::memberName<Member>(), .entry = Entry<ClassOf<Member>, WidgetOf<Member>>{Member, properties}};
}

// A control whose event (a click, a timer's firing) calls `handler`.
template <auto Member>
    requires Kind<WidgetOf<Member>>::hasEvent
constexpr Control<ClassOf<Member>> control(PropertiesOf<Member> properties, void (ClassOf<Member>::*handler)())
{
    Control<ClassOf<Member>> row = control<Member>(properties);
    row.handler = handler;
    return row;
}

// An edit field named for assistive technology by the texts of its labels.
template <auto Member>
    requires Kind<WidgetOf<Member>>::namedByLabels
constexpr Control<ClassOf<Member>> control(PropertiesOf<Member> properties, Labels<ClassOf<Member>> labelledBy)
{
    Control<ClassOf<Member>> row = control<Member>(properties);
    row.labelledBy = labelledBy;
    return row;
}

// The checks the compiler can make on a window's constant table, beside the
// loader's at run time: no member has two rows, and the tab orders of the
// focusable controls are 0, 1, 2 … without a gap or a repeat.
template <class F>
consteval bool eachMemberOnce(std::span<const Control<F>> controls)
{
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (controls[i].name == controls[j].name)
                return false;
        }
    }
    return true;
}

template <class F>
consteval bool tabOrderUnbroken(std::span<const Control<F>> controls)
{
    std::size_t stops = 0;
    std::size_t seen = 0; // one bit per tab order found
    for (const Control<F> &control : controls) {
        std::visit(
            [&](const auto &entry) {
                if constexpr (requires { entry.properties.tabOrder.value; }) {
                    const int order = entry.properties.tabOrder.value;
                    ++stops;
                    if (order >= 0 && order < int(sizeof(seen) * 8))
                        seen |= std::size_t(1) << order;
                }
            },
            control.entry);
    }
    return stops < sizeof(seen) * 8 && seen == (std::size_t(1) << stops) - 1;
}

} // namespace layout
