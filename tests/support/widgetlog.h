// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "tests/support/eventloop.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <vector>

namespace testsupport {

// Records, with the time, every paint, show and hide of the watched widgets.
class WidgetLog : public QObject {
public:
    struct Entry {
        Clock::time_point when;
        QObject *widget;
        QEvent::Type type;
    };

    void watch(QWidget *widget) { widget->installEventFilter(this); }

    // Called with each entry as it is made, on the window thread.
    std::function<void(const Entry &)> onEntry;

    const std::vector<Entry> &entries() const { return m_entries; }

    std::vector<Clock::time_point> times(const QObject *widget, QEvent::Type type) const
    {
        std::vector<Clock::time_point> result;
        for (const Entry &entry : m_entries) {
            if (entry.widget == widget && entry.type == type)
                result.push_back(entry.when);
        }
        return result;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Paint || type == QEvent::Show || type == QEvent::Hide) {
            m_entries.push_back({Clock::now(), watched, type});
            if (onEntry)
                onEntry(m_entries.back());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<Entry> m_entries;
};

} // namespace testsupport
