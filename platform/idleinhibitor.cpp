// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "idleinhibitor.h"

#include "desktop.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QVariantMap>
#include <QWidget>

#include <utility>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// What the desktop may show the user about why the screen stays awake.
const QString reason = QStringLiteral("Идёт упражнение");

// The portal's flag for inhibiting the session's going idle.
constexpr uint idleFlag = 8;

// A token for the portal to name the next request object by. It must differ
// from every earlier one on the connection, which all inhibitors of the
// process share: the portal may keep a closed request's name for a while and
// then names the new request itself, after the answer that the new name is
// needed to watch.
QString nextRequestToken()
{
    static uint requests = 0;
    return QStringLiteral("mayatnitsa_idle_%1").arg(++requests);
}

// The window as the portal identifies windows of an X11 client; Wayland
// windows are named only through an exported handle, which inhibiting needs
// no more than it needs the window at all.
QString portalWindowId(QWidget *window)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return QStringLiteral("x11:%1").arg(window->winId(), 0, 16);
    return {};
}

} // namespace

IdleInhibitor::IdleInhibitor(QWidget *window, const QDBusConnection &bus)
    : QObject(window)
    , m_window(window)
    , m_bus(bus)
{
}

IdleInhibitor::~IdleInhibitor()
{
    release();
}

void IdleInhibitor::acquire()
{
    if (m_wanted)
        return;
    m_wanted = true;
    Desktop::current().inhibitIdle(m_window);
    // An inhibition still held, or an answer still to come, serves again.
    if (!m_asking && !m_portalRequest && !m_screenSaverCookie)
        askPortal();
}

void IdleInhibitor::release()
{
    if (!m_wanted)
        return;
    m_wanted = false;
    Desktop::current().allowIdle();
    // A portal request whose back-end has yet to inhibit is closed when it
    // has, in portalResponded().
    if (m_portalInhibited)
        closePortalRequest();
    if (m_screenSaverCookie)
        unInhibitScreenSaver(*std::exchange(m_screenSaverCookie, std::nullopt));
}

void IdleInhibitor::askPortal()
{
    // The request's object is named after our connection and a token of
    // ours, so that its Response signal is watched before the call can
    // bring it about.
    const QString token = nextRequestToken();
    const QString sender = m_bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    watchPortalRequest(QDBusObjectPath(QStringLiteral("%1/request/%2/%3").arg(portalPath, sender, token)));

    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    call << portalWindowId(m_window) << idleFlag << QVariantMap{{QStringLiteral("reason"), reason}, {QStringLiteral("handle_token"), token}};
    m_asking = true;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &IdleInhibitor::portalAnswered);
}

void IdleInhibitor::portalAnswered(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    m_asking = false;
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        // No portal, or one whose desktop cannot inhibit: ask the screen
        // saver service instead.
        forgetPortalRequest();
        if (m_wanted)
            askScreenSaver();
        return;
    }
    // Portals older than the request tokens name the object themselves.
    if (m_portalRequest && reply.value() != *m_portalRequest) {
        forgetPortalRequest();
        watchPortalRequest(reply.value());
    }
}

void IdleInhibitor::portalResponded(uint response, const QVariantMap &)
{
    if (!m_portalRequest)
        return;
    if (response != 0) {
        // The back-end could not inhibit, and the request is over.
        forgetPortalRequest();
        if (m_wanted && !m_asking && !m_screenSaverCookie)
            askScreenSaver();
        return;
    }
    m_portalInhibited = true;
    if (!m_wanted)
        closePortalRequest();
}

void IdleInhibitor::watchPortalRequest(const QDBusObjectPath &request)
{
    m_portalRequest = request;
    m_bus.connect(portalService, request.path(), QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
                  SLOT(portalResponded(uint, QVariantMap)));
}

void IdleInhibitor::forgetPortalRequest()
{
    if (!m_portalRequest)
        return;
    m_bus.disconnect(portalService, m_portalRequest->path(), QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
                     SLOT(portalResponded(uint, QVariantMap)));
    m_portalRequest.reset();
    m_portalInhibited = false;
}

void IdleInhibitor::askScreenSaver()
{
    QDBusMessage call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("Inhibit"));
    call << QGuiApplication::applicationDisplayName() << reason;
    m_asking = true;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &IdleInhibitor::screenSaverAnswered);
}

void IdleInhibitor::screenSaverAnswered(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    m_asking = false;
    // Without a screen saver service the session has no idle rules of its
    // own to hold back; the display server's route still holds.
    const QDBusPendingReply<uint> reply = *call;
    if (reply.isError())
        return;
    if (m_wanted)
        m_screenSaverCookie = reply.value();
    else
        unInhibitScreenSaver(reply.value());
}

void IdleInhibitor::closePortalRequest()
{
    m_bus.send(QDBusMessage::createMethodCall(portalService, m_portalRequest->path(), QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Close")));
    forgetPortalRequest();
}

void IdleInhibitor::unInhibitScreenSaver(uint cookie)
{
    QDBusMessage call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("UnInhibit"));
    call << cookie;
    m_bus.send(call);
}
