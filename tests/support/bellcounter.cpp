// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "tests/support/bellcounter.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// The keyboard extension's header names a field "explicit", a C++ keyword.
#define explicit explicitComponents
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace testsupport {

BellCounter::BellCounter()
    : m_connection(xcb_connect(nullptr, nullptr))
{
    xcb_xkb_use_extension_reply_t *use
        = xcb_xkb_use_extension_reply(m_connection, xcb_xkb_use_extension(m_connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr);
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_xkb_id);
    m_listening = use && use->supported && extension && extension->present;
    free(use);
    if (m_listening) {
        m_eventBase = extension->first_event;
        xcb_xkb_select_events(m_connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0, XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0, 0, nullptr);
        takeBells();
    }
}

BellCounter::~BellCounter()
{
    xcb_disconnect(m_connection);
}

int BellCounter::takeBells()
{
    // A round trip on the program's own connection first: its bell
    // requests have then been carried out and their notifications sent.
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        free(xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr));
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    int bells = 0;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        const auto *notification = reinterpret_cast<const xcb_xkb_bell_notify_event_t *>(event);
        bells += (event->response_type & 0x7f) == m_eventBase && notification->xkbType == XCB_XKB_BELL_NOTIFY ? 1 : 0;
        free(event);
    }
    return bells;
}

} // namespace testsupport
