// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "layout.h"

#include <QObject>

#include <functional>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

class Form;

// Raised when a layout names a kind, control, event or handler that does not
// exist, or gives a control a property its kind does not have.
class LayoutError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A window class member that receives the control of the same name.
class ControlSlot {
public:
    template <class T>
    ControlSlot(std::string_view name, T *&member)
        : m_name(name)
        , m_bind([&member](QObject *control) { return (member = qobject_cast<T *>(control)) != nullptr; })
    {
    }

    std::string_view name() const { return m_name; }
    bool bind(QObject *control) const { return m_bind(control); }

private:
    std::string_view m_name;
    std::function<bool(QObject *)> m_bind;
};

struct HandlerSlot {
    std::string_view name;
    std::function<void()> call;
};

// Applies a layout to a window in a fixed order: the window's own properties,
// then each control is created and given its properties, then the tab order
// is set, the window class's members receive their controls, and the events
// are bound to handlers last. Every name must resolve and every control,
// member and handler must be used, or it throws LayoutError.
class LayoutLoader {
public:
    // `handlers` is the window class's handler table:
    // {{"startOrStop", &TrainerWindow::startOrStop}, ...}.
    template <class F>
    static void apply(F &form, const layout::FormLayout &layout, std::initializer_list<ControlSlot> controls,
                      std::initializer_list<std::pair<std::string_view, void (F::*)()>> handlers)
    {
        std::vector<HandlerSlot> resolved;
        for (const auto &handler : handlers)
            resolved.push_back({handler.first, [&form, method = handler.second] { (form.*method)(); }});
        applyResolved(form, layout, {controls.begin(), controls.size()}, resolved);
    }

private:
    static void applyResolved(Form &form, const layout::FormLayout &layout, std::span<const ControlSlot> controls, std::span<const HandlerSlot> handlers);
};
