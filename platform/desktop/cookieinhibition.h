// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <optional>

class QDBusPendingCallWatcher;

// One idle inhibition that a service on the session bus grants as a cookie,
// which the release hands back. Every call is asynchronous: a release that
// comes before the cookie hands it back when it arrives. The object lives on
// for that after its asker has gone, and deletes itself once the inhibition
// is over or refused. It is owned by the application, so that one still
// waiting when the program ends goes with it.
class CookieInhibition : public QObject {
    Q_OBJECT

public:
    // Ends the inhibition now, or as soon as it has been granted.
    void release();

protected:
    explicit CookieInhibition(const QDBusConnection &bus);

    // Sends `inhibit`, whose answer is the cookie; `uninhibit` is the call
    // that hands the cookie back, which is added as its last argument.
    void ask(const QDBusMessage &inhibit, const QDBusMessage &uninhibit);
    bool isReleased() const { return m_released; }

private:
    void answered(QDBusPendingCallWatcher *call);
    void handBack();

    QDBusConnection m_bus;
    QDBusMessage m_uninhibit;
    std::optional<uint> m_cookie;
    bool m_released = false;
};
