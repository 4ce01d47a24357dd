// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

// Shared pieces of the GUI tests: a fresh window set for each test, keyboard
// input as the X11 platform delivers it, text put into a field by each road
// other than the keyboard, a log of when controls are painted, shown and
// hidden, a reader of the error box, a second X client that looks at the
// screen and talks to the window manager as a desktop would, and a counter of
// the bells the X server rings.

#include "app/windowset.h"
#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "platform/application.h"
#include "platform/x11desktop.h"
#include "trainer/trainerwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainterPath>
#include <QPointer>
#include <QRawFont>
#include <QRect>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
// The keyboard extension's header names a field "explicit", a C++ keyword.
#define explicit explicitComponents
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include <unistd.h>

namespace guitest {

using Clock = std::chrono::steady_clock;

inline double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The program's start-up up to the event loop: the application object and
// the three windows, all hidden, which `windows` then shows.
inline std::unique_ptr<Application> createProgram(WindowSet &windows)
{
    auto application = std::make_unique<Application>();
    windows = createWindowSet(*application);
    return application;
}

// Tells whether the windows of a set have been destroyed, as the end of the
// program destroys them.
class WindowGuards {
public:
    explicit WindowGuards(const WindowSet &windows)
        : m_windows{windows.trainer, windows.about, windows.help}
    {
    }

    bool allDestroyed() const
    {
        return std::none_of(m_windows.begin(), m_windows.end(), [](const QPointer<QWidget> &window) { return bool(window); });
    }

private:
    std::array<QPointer<QWidget>, 3> m_windows;
};

// Shows the trainer window and waits until the window manager has framed
// and activated it.
inline bool showTrainer(TrainerWindow *trainer)
{
    trainer->show();
    return QTest::qWaitForWindowActive(trainer);
}

// Runs the event loop, as the program does, until `done` holds or the time is
// up, and says whether `done` came to hold. Timing is measured in this loop
// rather than in QTest::qWait, which sleeps up to 10 ms between its rounds and
// so delivers timers late.
inline bool runEventLoopUntil(const std::function<bool()> &done, int timeoutMilliseconds)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(5);
    QTimer::singleShot(timeoutMilliseconds, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

// Presses Ctrl with a letter key. On X11 such a key event carries the control
// character (Ctrl+V carries U+0016), which QTest::keyClick would not send.
inline void pressControl(QWidget *widget, Qt::Key letter)
{
    QTest::sendKeyEvent(QTest::Click, widget, letter, QString(QChar(letter - Qt::Key_A + 1)), Qt::ControlModifier);
}

// Types `text` as the X11 platform delivers it: one key event per character,
// a character outside the Basic Multilingual Plane as one event with both of
// its UTF-16 units, and a control character as Ctrl with its letter.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\r')
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
        else if (c == U'\b')
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_Backspace, QStringLiteral("\b"), Qt::NoModifier);
        else if (c > 0 && c < 0x20)
            pressControl(widget, Qt::Key(Qt::Key_A + int(c) - 1));
        else if (QChar::requiresSurrogates(c))
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(QChar(char16_t(c)).toUpper().unicode()), QString(QChar(char16_t(c))), Qt::NoModifier);
    }
}


// Commits `text` to the widget as an input method does once the user has
// composed it.
inline void commitInputMethodText(QWidget *widget, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

// The roads by which text gets into an edit field.
enum class Entry { Type, Paste, InputMethod, MiddleButton, ContextMenu, Drop };

// A point inside the field past the end of its text, where a click or a
// drop puts the cursor at the end.
inline QPoint pastTheText(const QLineEdit *field)
{
    return QPoint(field->width() - 4, field->height() / 2);
}

// Opens the widget's context menu as a right-click on it does, and returns
// the menu once it is on the screen, or null if none opened.
inline QMenu *openContextMenu(QWidget *widget)
{
    const QPoint at(widget->width() / 2, widget->height() / 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &click);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    return menu && QTest::qWaitForWindowExposed(menu) ? menu : nullptr;
}

// Drags `text` from elsewhere over the widget, as the window system hands
// it to the widget under the mouse, and lets it go at `at`; says whether the
// widget took it.
inline bool dropText(QWidget *widget, const QPoint &at, const QString &text)
{
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

// The item of a line edit's context menu that reads `text` (QLineEdit's own
// text for it, as its tr() gives it), without the shortcut after the tab.
inline QAction *menuAction(const QMenu *menu, const QString &text)
{
    const QList<QAction *> actions = menu->actions();
    const auto found = std::find_if(actions.begin(), actions.end(), [&text](const QAction *action) { return action->text().section(u'\t', 0, 0) == text; });
    return found == actions.end() ? nullptr : *found;
}

// Puts `text` into the focused field by `entry`, and says whether that road
// could be taken. Typing, Ctrl+V, an input method's commit and the context
// menu's Paste put it in place of the selection, or at the cursor; the
// middle button pastes the selection clipboard, and a drop lets the text go,
// past the end of the field's text.
inline bool putText(QLineEdit *field, Entry entry, const QString &text)
{
    switch (entry) {
    case Entry::Type:
        typeText(field, text);
        return true;
    case Entry::Paste:
        QGuiApplication::clipboard()->setText(text);
        pressControl(field, Qt::Key_V);
        return true;
    case Entry::InputMethod:
        commitInputMethodText(field, text);
        return true;
    case Entry::MiddleButton:
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(field, Qt::MiddleButton, {}, pastTheText(field));
        return true;
    case Entry::ContextMenu: {
        QGuiApplication::clipboard()->setText(text);
        QMenu *menu = openContextMenu(field);
        if (!menu)
            return false;
        QAction *paste = menuAction(menu, QLineEdit::tr("&Paste"));
        if (!paste || !paste->isEnabled())
            return false;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
        return !QApplication::activePopupWidget();
    }
    case Entry::Drop:
        return dropText(field, pastTheText(field), text);
    }
    return false;
}

// Replaces the whole text of a focused edit field by typing.
inline void retype(QWidget *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    pressControl(field, Qt::Key_A);
    typeText(field, text.isEmpty() ? QStringLiteral("\b") : text);
}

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

// What a message box showed before it was answered.
struct MessageBoxSeen {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    int buttonCount = 0;
    bool applicationModal = false;
};

// Waits, in the event loop, for the next modal message box, notes what it
// shows and presses its OK button (or closes it, if it has none).
inline void answerNextMessageBox(MessageBoxSeen *seen, int attempts = 250)
{
    QTimer::singleShot(20, [seen, attempts] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (attempts > 0)
                answerNextMessageBox(seen, attempts - 1);
            return;
        }
        seen->shown = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->buttons = box->standardButtons();
        seen->buttonCount = int(box->buttons().size());
        seen->applicationModal = box->windowModality() == Qt::ApplicationModal;
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
    });
}

// A client of the X server of its own, apart from the program's connection:
// what it sees on the screen is what the server shows, whatever the program
// believes it has drawn. Each thread that uses one must have its own.
class OutsideClient {
public:
    OutsideClient()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
    }
    ~OutsideClient() { xcb_disconnect(m_connection); }
    OutsideClient(const OutsideClient &) = delete;
    OutsideClient &operator=(const OutsideClient &) = delete;

    bool isConnected() const { return xcb_connection_has_error(m_connection) == 0; }

    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root; }

    // The windows directly inside `window`, bottom first.
    std::vector<xcb_window_t> children(xcb_window_t window)
    {
        std::vector<xcb_window_t> result;
        if (xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr)) {
            const xcb_window_t *first = xcb_query_tree_children(tree);
            result.assign(first, first + xcb_query_tree_children_length(tree));
            free(tree);
        }
        return result;
    }

    // The screen's pixels in `area`, in root coordinates.
    QImage grab(const QRect &area)
    {
        xcb_get_image_reply_t *reply = xcb_get_image_reply(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root(), int16_t(area.x()), int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
            nullptr);
        if (!reply)
            return {};
        // A 24-bit screen stores each pixel in 32 bits, as QImage::Format_RGB32 does.
        QImage image(area.size(), QImage::Format_RGB32);
        const auto *data = xcb_get_image_data(reply);
        const int rowBytes = xcb_get_image_data_length(reply) / area.height();
        for (int y = 0; y < area.height(); ++y)
            std::memcpy(image.scanLine(y), data + y * rowBytes, size_t(area.width()) * 4);
        free(reply);
        return image;
    }

    xcb_atom_t atom(const char *name) { return X11Desktop::atom(m_connection, name); }

    // A property's raw value, or an empty array when the window has none.
    QByteArray property(xcb_window_t window, const char *name)
    {
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(m_connection, xcb_get_property(m_connection, 0, window, atom(name), XCB_ATOM_ANY, 0, 4096), nullptr);
        if (!reply)
            return {};
        QByteArray value(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
        free(reply);
        return value;
    }

    // A property of 32-bit items (atoms, windows, cardinals).
    std::vector<uint32_t> cardinals(xcb_window_t window, const char *name)
    {
        const QByteArray value = property(window, name);
        std::vector<uint32_t> items(size_t(value.size()) / 4);
        if (!items.empty())
            std::memcpy(items.data(), value.constData(), items.size() * 4);
        return items;
    }

    // The names of the atoms a property holds, such as a window's _NET_WM_STATE.
    QList<QByteArray> atomNames(xcb_window_t window, const char *name)
    {
        QList<QByteArray> names;
        for (const uint32_t item : cardinals(window, name)) {
            xcb_get_atom_name_reply_t *reply = xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, item), nullptr);
            if (reply) {
                names.append(QByteArray(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply)));
                free(reply);
            }
        }
        return names;
    }

    // The rectangle a managed window covers on the screen, frame included.
    QRect frameGeometry(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        xcb_translate_coordinates_reply_t *origin =
            xcb_translate_coordinates_reply(m_connection, xcb_translate_coordinates(m_connection, window, root(), 0, 0), nullptr);
        QRect result;
        if (geometry && origin) {
            std::vector<uint32_t> extents = cardinals(window, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
            extents.resize(4);
            result = QRect(origin->dst_x - int(extents[0]), origin->dst_y - int(extents[2]), geometry->width + int(extents[0] + extents[1]),
                           geometry->height + int(extents[2] + extents[3]));
        }
        free(geometry);
        free(origin);
        return result;
    }

    // What the title-bar close button does: the window manager asks the
    // window to close itself.
    void closeWindow(xcb_window_t window)
    {
        sendClientMessage(window, window, atom("WM_PROTOCOLS"), {atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME});
    }

    // What the title-bar minimise button does.
    void minimise(xcb_window_t window)
    {
        constexpr uint32_t IconicState = 3;
        sendClientMessage(root(), window, atom("WM_CHANGE_STATE"), {IconicState});
    }

    // What a task-bar click on a minimised program does: the window manager
    // restores the window and activates it.
    void activate(xcb_window_t window)
    {
        constexpr uint32_t FromPager = 2;
        sendClientMessage(root(), window, atom("_NET_ACTIVE_WINDOW"), {FromPager, XCB_CURRENT_TIME});
    }

    // Sends a press and release of the key that types `keysym` to `window`,
    // with the modifiers of `state` (XCB_MOD_MASK_SHIFT, ...) held, and
    // returns once the server has delivered both.
    void pressKey(xcb_window_t window, uint32_t keysym, uint16_t state = 0)
    {
        const xcb_keycode_t code = keycodeOf(keysym);
        for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
            xcb_key_press_event_t event{};
            event.response_type = type;
            event.detail = code;
            event.time = XCB_CURRENT_TIME;
            event.root = root();
            event.event = window;
            event.same_screen = 1;
            event.state = state;
            const uint32_t mask = type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
            xcb_send_event(m_connection, 0, window, mask, reinterpret_cast<const char *>(&event));
        }
        sync();
    }

    // Returns once the server has carried out every request sent so far.
    void sync() { free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    // From now on, notes what happens to the windows on the desktop: which
    // frame the window manager puts each window in, and when the frames are
    // created, mapped and resized.
    void watchDesktop()
    {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, root(), XCB_CW_EVENT_MASK, &mask);
        sync();
    }

    // The outer sizes, border included, that the frame around `window` has
    // had since it was first mapped, as the desktop watched it: one entry for
    // the size it was mapped at and one for each change after that. Without
    // a window manager the window is its own frame.
    QList<QSize> frameSizesSinceMapped(xcb_window_t window)
    {
        sync();
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            noteDesktopEvent(event);
            free(event);
        }
        xcb_window_t frame = window;
        for (const DesktopEvent &seen : m_desktopEvents) {
            if (seen.type == XCB_REPARENT_NOTIFY && seen.window == window && seen.parent != root())
                frame = seen.parent;
        }
        QList<QSize> sizes;
        QSize current;
        bool mapped = false;
        for (const DesktopEvent &seen : m_desktopEvents) {
            if (seen.window != frame)
                continue;
            if (seen.type == XCB_CREATE_NOTIFY || seen.type == XCB_CONFIGURE_NOTIFY)
                current = seen.size;
            mapped = mapped || seen.type == XCB_MAP_NOTIFY;
            if (mapped && (sizes.empty() || sizes.back() != current))
                sizes.append(current);
        }
        return sizes;
    }

private:
    struct DesktopEvent {
        uint8_t type;
        xcb_window_t window;
        xcb_window_t parent;
        QSize size; // outer, border included
    };

    void noteDesktopEvent(const xcb_generic_event_t *event)
    {
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto *created = reinterpret_cast<const xcb_create_notify_event_t *>(event);
            const int border = 2 * created->border_width;
            m_desktopEvents.push_back({XCB_CREATE_NOTIFY, created->window, created->parent, QSize(created->width + border, created->height + border)});
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto *configured = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
            const int border = 2 * configured->border_width;
            m_desktopEvents.push_back({XCB_CONFIGURE_NOTIFY, configured->window, XCB_WINDOW_NONE, QSize(configured->width + border, configured->height + border)});
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto *reparented = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
            m_desktopEvents.push_back({XCB_REPARENT_NOTIFY, reparented->window, reparented->parent, {}});
            break;
        }
        case XCB_MAP_NOTIFY:
            m_desktopEvents.push_back({XCB_MAP_NOTIFY, reinterpret_cast<const xcb_map_notify_event_t *>(event)->window, XCB_WINDOW_NONE, {}});
            break;
        default:
            break;
        }
    }

    void sendClientMessage(xcb_window_t destination, xcb_window_t window, xcb_atom_t type, std::initializer_list<uint32_t> data)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = type;
        std::copy(data.begin(), data.end(), event.data.data32);
        const uint32_t mask = destination == window ? XCB_EVENT_MASK_NO_EVENT : XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_send_event(m_connection, 0, destination, mask, reinterpret_cast<const char *>(&event));
        sync();
    }

    xcb_keycode_t keycodeOf(uint32_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *reply =
            xcb_get_keyboard_mapping_reply(m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)), nullptr);
        xcb_keycode_t found = 0;
        if (reply) {
            const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(reply);
            for (int i = 0; i < count * reply->keysyms_per_keycode && !found; ++i) {
                if (keysyms[i] == keysym)
                    found = xcb_keycode_t(setup->min_keycode + i / reply->keysyms_per_keycode);
            }
            free(reply);
        }
        return found;
    }

    xcb_connection_t *m_connection;
    std::vector<DesktopEvent> m_desktopEvents;
};

// Presses a key as the user would, through the X server, with the modifiers
// of `state` held, and runs the event loop until the program has handled its
// release: the key events carry the text the X11 platform gives them (U+007F
// for Delete, U+0001 for Ctrl+A, ...), which keys made up in process would not.
inline bool pressKeyOnServer(OutsideClient &client, QWidget *window, uint32_t keysym, uint16_t state = 0)
{
    struct ReleaseWatch : QObject {
        bool released = false;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            released = released || (event->type() == QEvent::KeyRelease && watched->isWidgetType());
            return false;
        }
    } watch;
    QApplication::instance()->installEventFilter(&watch);
    client.pressKey(xcb_window_t(window->winId()), keysym, state);
    const bool handled = runEventLoopUntil([&watch] { return watch.released; }, 2000);
    QApplication::instance()->removeEventFilter(&watch);
    return handled;
}

// Counts the bells the X server rings, whichever client asks for them: the
// keyboard extension tells each client that selects its bell notifications.
class BellCounter {
public:
    BellCounter()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        xcb_xkb_use_extension_reply_t *use =
            xcb_xkb_use_extension_reply(m_connection, xcb_xkb_use_extension(m_connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr);
        const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_xkb_id);
        m_listening = use && use->supported && extension && extension->present;
        free(use);
        if (m_listening) {
            m_eventBase = extension->first_event;
            xcb_xkb_select_events(m_connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0, XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0, 0,
                                  nullptr);
            takeBells();
        }
    }
    ~BellCounter() { xcb_disconnect(m_connection); }
    BellCounter(const BellCounter &) = delete;
    BellCounter &operator=(const BellCounter &) = delete;

    // False when the X server cannot report bells (it lacks the keyboard
    // extension), so that a count of none would mean nothing.
    bool isListening() const { return m_listening; }
    static constexpr const char *NotListening = "the X server reports no bells: it lacks the XKEYBOARD extension (Debian package xvfb)";

    // The bells rung since the last call, this program's up to now included.
    int takeBells()
    {
        // A round trip on the program's own connection first: its bell
        // requests have then been carried out and their notifications sent.
        if (auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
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

private:
    xcb_connection_t *m_connection;
    bool m_listening = false;
    uint8_t m_eventBase = 0;
};

// The Debian package whose fonts draw `c` in the program, for the scripts
// the set-up installs fonts for; empty for any other character.
inline QString fontPackageFor(char32_t c)
{
    // Full-width forms and CJK punctuation, whatever script Unicode gives
    // them, come from the CJK font.
    if ((c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F))
        return QStringLiteral("fonts-wqy-microhei");
    switch (QChar::script(c)) {
    case QChar::Script_Latin:
    case QChar::Script_Cyrillic:
    case QChar::Script_Greek:
        return QStringLiteral("fonts-liberation");
    case QChar::Script_Arabic:
    case QChar::Script_Hebrew:
        return QStringLiteral("fonts-dejavu-core");
    case QChar::Script_Devanagari:
        return QStringLiteral("fonts-lohit-deva");
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return QStringLiteral("fonts-wqy-microhei");
    case QChar::Script_Han:
        // The rare ideographs beyond the Basic Multilingual Plane need a
        // far larger font, which the set-up does not install.
        return c <= 0xFFFF ? QStringLiteral("fonts-wqy-microhei") : QString();
    default:
        return {};
    }
}

// To be checked before a test looks at drawn text: whether some installed
// font has each character of `text` that the set-up installs a font for.
// Returns a message naming the Debian package for the first one that none
// has, or an empty string.
inline QString missingFontMessage(const QString &text)
{
    QList<uint> missing = text.toUcs4();
    missing.removeIf([](uint c) { return fontPackageFor(c).isEmpty(); });
    for (const QString &family : QFontDatabase::families()) {
        const QRawFont font = QRawFont::fromFont(QFont(family));
        missing.removeIf([&font](uint c) { return font.supportsCharacter(c); });
    }
    if (missing.isEmpty())
        return {};
    const char32_t c = missing.front();
    return QStringLiteral("No installed font has %1 (U+%2): install the Debian package %3")
        .arg(QString::fromUcs4(&c, 1), QString::number(c, 16).toUpper(), fontPackageFor(c));
}

// What `font`, with the fonts Qt falls back on, draws `text` with: each
// glyph's index and the font it comes from, as a text layout shapes it.
struct ShapedGlyph {
    quint32 index;
    QRawFont font;
};
inline std::vector<ShapedGlyph> shapedGlyphs(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<ShapedGlyph> glyphs;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (const quint32 index : run.glyphIndexes())
            glyphs.push_back({index, run.rawFont()});
    }
    return glyphs;
}

// Counts the pixels of `image` inside `area` (in the image's coordinates)
// for which `test` holds.
inline int countPixels(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &test)
{
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

inline bool isDisplayGreen(QRgb pixel)
{
    return qRed(pixel) == 0 && qGreen(pixel) == 128 && qBlue(pixel) == 0;
}

// Red text, anti-aliased on green: strongly red, hardly green.
inline bool isDisplayRed(QRgb pixel)
{
    return qRed(pixel) >= 128 && qGreen(pixel) < 96 && qBlue(pixel) < 64;
}

// The process ids and states (R, S, Z, ...) of this process's children. A
// child left here, above all one in state Z, is a process nobody reaped.
inline QStringList childProcessStates()
{
    QStringList states;
    const QString parentLine = QStringLiteral("PPid:\t%1").arg(getpid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(QStringLiteral("/proc/%1/status").arg(entry));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromLatin1(status.readAll()).split(u'\n');
        if (!lines.contains(parentLine))
            continue;
        for (const QString &line : lines) {
            if (line.startsWith(QStringLiteral("State:")))
                states.append(entry + u' ' + line.section(u'\t', 1));
        }
    }
    return states;
}

} // namespace guitest

Q_DECLARE_METATYPE(guitest::Entry)
