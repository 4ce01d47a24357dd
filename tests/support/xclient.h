// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

namespace testsupport {

// A client of the X server of its own, apart from the program's connection:
// what it sees on the screen is what the server shows, whatever the program
// believes it has drawn, and what it sends comes as from the window manager
// or the user. The tests look and act through it, and the benchmarks watch
// the program with it. Each thread that uses one must have its own.
class XClient {
public:
    // An event read from the server, freed with it.
    struct FreeEvent {
        void operator()(xcb_generic_event_t *event) const { std::free(event); }
    };
    using Event = std::unique_ptr<xcb_generic_event_t, FreeEvent>;

    // How often watchDrawing() reports drawing into a window.
    enum class DrawingReports { FirstOnly, Every };

    // Connects to the X server `display` names, by default DISPLAY's.
    explicit XClient(const char *display = nullptr);
    ~XClient();
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    bool isConnected() const;
    xcb_window_t root() const;

    // The windows directly inside `window`, bottom first.
    std::vector<xcb_window_t> children(xcb_window_t window);

    // The screen's pixels in `area`, in root coordinates.
    QImage grab(const QRect &area);

    xcb_atom_t atom(const char *name);

    // A property's raw value, or an empty array when the window has none.
    QByteArray property(xcb_window_t window, const char *name);
    // A property of 32-bit items (atoms, windows, cardinals).
    std::vector<uint32_t> cardinals(xcb_window_t window, const char *name);
    // The names of the atoms a property holds, such as a window's _NET_WM_STATE.
    QList<QByteArray> atomNames(xcb_window_t window, const char *name);
    // Sets a property to a Latin-1 string, as `xrdb` sets RESOURCE_MANAGER,
    // or removes it when `text` is empty.
    void setText(xcb_window_t window, const char *name, const QByteArray &text);

    // The process that says it made `window` (_NET_WM_PID), or 0.
    pid_t processOf(xcb_window_t window);
    // The process the X server knows as the local client that made
    // `window`, whatever the window says (X-Resource extension), or 0.
    pid_t localClientProcessOf(xcb_window_t window);
    // Whether `window` and all its ancestors are mapped.
    bool isViewable(xcb_window_t window);

    // The rectangle a managed window covers on the screen, frame included.
    QRect frameGeometry(xcb_window_t window);

    // What the title-bar close button does: the window manager asks the
    // window to close itself.
    void closeWindow(xcb_window_t window);
    // What the title-bar minimise button does.
    void minimise(xcb_window_t window);
    // What a task-bar click on a minimised program does: the window manager
    // restores the window and activates it.
    void activate(xcb_window_t window);

    // Sends a press and release of the key that types `keysym` to `window`,
    // with the modifiers of `state` (XCB_MOD_MASK_SHIFT, ...) held, and
    // returns once the server has delivered both.
    void pressKey(xcb_window_t window, uint32_t keysym, uint16_t state = 0);

    // Returns once the server has carried out every request sent so far.
    void sync();

    // From now on, notes what happens to the windows on the desktop: which
    // frame the window manager puts each window in, and when the frames are
    // created, mapped and resized.
    void watchDesktop();
    // The outer sizes, border included, that the frame around `window` has
    // had since it was first mapped, as the desktop watched it: one entry for
    // the size it was mapped at and one for each change after that. Without
    // a window manager the window is its own frame.
    QList<QSize> frameSizesSinceMapped(xcb_window_t window);

    // Round trips through another client, which tell that it has handled
    // every event that reached it before: each returns a token for
    // answered(). ping() asks the client that made `window` to answer, as a
    // window manager asks whether a client still responds; Qt answers from
    // its event loop. askWindowManager() asks the window manager about the
    // frame it would give a window of this client's own, and the window
    // manager answers by setting the window's _NET_FRAME_EXTENTS.
    uint32_t ping(xcb_window_t window);
    uint32_t askWindowManager();
    // Whether the round trip `token` has come back, from the events that
    // have come so far; it does not wait.
    bool answered(uint32_t token);

    // Asks for the events of `mask` on `window`
    // (XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY on the root: new windows), without
    // waiting for the server.
    void selectEvents(xcb_window_t window, uint32_t mask);
    // Asks the server (DAMAGE extension) to report drawing into `window`,
    // and says whether it can.
    bool watchDrawing(xcb_window_t window, DrawingReports reports);
    bool isDrawing(const xcb_generic_event_t *event) const;
    // Where in its window a drawing event says the drawing went.
    static QRect drawnArea(const xcb_generic_event_t *drawing);
    // The next event, waiting at most `timeoutMilliseconds` for it; null
    // when none came or the connection broke.
    Event nextEvent(int timeoutMilliseconds);

    // The count of each kind of X resource (window, pixmap, ...) held by the
    // client that made `window`, by the kind's name, and the bytes of its
    // pixmaps as "pixmap bytes"; empty when the server cannot count them
    // (X-Resource extension).
    std::map<std::string, long> resourcesOfClientOf(xcb_window_t window);

private:
    struct DesktopEvent {
        uint8_t type;
        xcb_window_t window;
        xcb_window_t parent;
        QSize size; // outer, border included
    };

    // Takes in the events that have come, noting those of the desktop and
    // the answers to round trips.
    void readEvents();
    void noteDesktopEvent(const xcb_generic_event_t *event);
    void noteAnswer(const xcb_generic_event_t *event);
    void sendClientMessage(xcb_window_t destination, xcb_window_t window, xcb_atom_t type, std::initializer_list<uint32_t> data);
    xcb_keycode_t keycodeOf(uint32_t keysym);
    bool hasResourceExtension();

    xcb_connection_t *m_connection;
    std::vector<DesktopEvent> m_desktopEvents;
    uint32_t m_lastToken = 0;
    std::set<uint32_t> m_answered;
    // The pings not yet answered, by token, with the window asked.
    std::map<uint32_t, xcb_window_t> m_pings;
    // The questions to the window manager not yet answered, oldest first:
    // it answers them in order.
    std::deque<uint32_t> m_windowManagerQuestions;
    // The window the questions to the window manager are about; it is never
    // shown.
    xcb_window_t m_questionWindow = XCB_WINDOW_NONE;
    int m_drawingEvent = -1; // the DAMAGE extension's notify event, once asked for
};

} // namespace testsupport
