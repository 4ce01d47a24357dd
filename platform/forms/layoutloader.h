// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/forms/layout.h"

#include <QList>

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

class Form;
class QObject;
class QWidget;

// Raised when a layout is at fault in a way the compiler cannot see: a
// member given two rows, a broken tab order, a label the layout does not
// create, a missing picture or an empty range.
class LayoutError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Applies a layout to a window in a fixed order: the window's own
// properties, then each control is created, given its properties and handed
// to its member, then the fields are named by their labels and the tab order
// is set, and the events are bound to their handlers last.
class LayoutLoader {
public:
    template <class F>
    static void apply(F &form, const layout::FormLayout<F> &layout)
    {
        LayoutLoader loader(form, layout.caption, layout.geometry, layout.font, layout.colour);
        loader.createControls(form, layout.controls);
        loader.nameFields(form, layout.controls);
        loader.setTabOrder();
        bindEvents(form, layout.controls);
    }

private:
    using Handler = std::function<void()>;

    struct Created {
        std::string_view name;
        QWidget *widget; // null for a control that is no widget (a timer)
        std::optional<int> tabOrder;
    };

    LayoutLoader(Form &form, std::u16string_view caption, const QRect &geometry, const layout::Font &font, const layout::Colour &colour);

    // Each kind creates its control on the window and sets the properties
    // the row gives it.
    Label *create(std::string_view name, const layout::LabelProperties &properties);
    LinkLabel *create(std::string_view name, const layout::LinkProperties &properties);
    Button *create(std::string_view name, const layout::ButtonProperties &properties);
    SpinEdit *create(std::string_view name, const layout::SpinEditProperties &properties);
    LimitedLineEdit *create(std::string_view name, const layout::LineEditProperties &properties);
    Memo *create(std::string_view name, const layout::MemoProperties &properties);
    PictureBox *create(std::string_view name, const layout::PictureBoxProperties &properties);
    Timer *create(std::string_view name, const layout::TimerProperties &properties);
    // Names the control and records it for the later phases; a member given
    // two rows is an error.
    void add(std::string_view name, QObject *control, QWidget *widget, std::optional<int> tabOrder = {});
    template <class Widget, class Properties>
    Widget *place(std::string_view name, const Properties &properties, std::optional<int> tabOrder = {});

    // Each control is created and given its properties before any other
    // control's member is looked at.
    template <class F>
    void createControls(F &form, std::span<const layout::Control<F>> controls)
    {
        for (const layout::Control<F> &control : controls)
            std::visit([&](const auto &entry) { form.*entry.member = create(control.name, entry.properties); }, control.entry);
    }

    // A field's labels may come later in the layout, so they are looked up
    // once every control exists; a label the layout does not create is an
    // error.
    template <class F>
    void nameFields(F &form, std::span<const layout::Control<F>> controls)
    {
        for (const layout::Control<F> &field : controls) {
            QList<Label *> labels;
            for (Label *F::*label : field.labelledBy) {
                if (!label)
                    continue;
                const bool created = std::any_of(controls.begin(), controls.end(), [label](const layout::Control<F> &control) {
                    const auto *entry = std::get_if<layout::Entry<F, Label>>(&control.entry);
                    return entry && entry->member == label;
                });
                if (!created)
                    failLabelledByMissing(field.name);
                labels.append(form.*label);
            }
            labelField(field.name, labels);
        }
    }
    // The field is found by its name, which no other control has.
    void labelField(std::string_view field, const QList<Label *> &labels);
    void setTabOrder();

    // Last, so that no handler runs before the whole window is built.
    template <class F>
    static void bindEvents(F &form, std::span<const layout::Control<F>> controls)
    {
        for (const layout::Control<F> &control : controls) {
            std::visit(
                [&]<class Widget>(const layout::Entry<F, Widget> &entry) {
                    if constexpr (layout::Kind<Widget>::hasEvent) {
                        if (control.handler)
                            connectEvent(form.*entry.member, [&form, handler = control.handler] { (form.*handler)(); });
                    }
                    if constexpr (std::is_same_v<Widget, LinkLabel>)
                        openOnClick(form.*entry.member);
                },
                control.entry);
        }
    }
    static void connectEvent(Label *label, Handler handler);
    // Every link opens its own URL with the application's URL opener.
    static void openOnClick(LinkLabel *link);
    static void connectEvent(Button *button, Handler handler);
    static void connectEvent(Timer *timer, Handler handler);

    [[noreturn]] static void failLabelledByMissing(std::string_view field);

    Form &m_form;
    std::vector<Created> m_created;
};
