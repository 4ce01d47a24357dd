// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace testsupport {

// The X server's screen saver as another client sees it.
class ScreenSaverWatch {
public:
    ScreenSaverWatch()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
    }
    ~ScreenSaverWatch() { xcb_disconnect(m_connection); }
    ScreenSaverWatch(const ScreenSaverWatch &) = delete;
    ScreenSaverWatch &operator=(const ScreenSaverWatch &) = delete;

    // Sets the server's idle timeout, as `xset s` does, and starts its count
    // afresh; the saver then blanks the screen after that many idle seconds.
    void setTimeout(int seconds)
    {
        xcb_set_screen_saver(m_connection, int16_t(seconds), 0, XCB_BLANKING_PREFERRED, XCB_EXPOSURES_ALLOWED);
        wake();
    }

    // Ends a blanking and starts the idle count afresh, as input would.
    void wake()
    {
        xcb_force_screen_saver(m_connection, XCB_SCREEN_SAVER_RESET);
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    bool isBlanked()
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_screensaver_query_info_reply_t *info = xcb_screensaver_query_info_reply(m_connection, xcb_screensaver_query_info(m_connection, root), nullptr);
        const bool blanked = info && info->state == XCB_SCREENSAVER_STATE_ON;
        free(info);
        return blanked;
    }

private:
    xcb_connection_t *m_connection;
};

} // namespace testsupport
