// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// A window hidden or destroyed while another thread dispatches the
// compositor's events, as Qt's frame-callback thread does, goes off the
// screen only once that dispatch has ended; the other thread's dispatching
// goes on after it. Run natively on a private headless weston
// (wayland_session.sh).
//
// The other thread is the test's own, dispatching a queue of its own through
// wl_display_dispatch_queue_pending() as it is found by the dynamic linker,
// which is how Qt's plugin reaches it. Its event handler dwells for a while
// before it returns; the window thread hides the window as soon as the
// handler has begun, and the handler must have returned by the time the hide
// does.

#include "tests/support/eventloop.h"
#include "tests/support/programundertest.h"

#include <QGuiApplication>
#include <QTest>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <dlfcn.h>
#include <poll.h>

using namespace std::chrono_literals;
using testsupport::ProgramUnderTest;
using testsupport::runEventLoopUntil;

namespace {

// The answer to a wl_display.sync, on a queue that only `dispatch` serves.
class Answer {
public:
    Answer(wl_display *display, wl_event_queue *queue, std::chrono::milliseconds dwell)
        : m_dwell(dwell)
    {
        auto *displayOnQueue = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(displayOnQueue), queue);
        wl_callback *callback = wl_display_sync(displayOnQueue);
        wl_proxy_wrapper_destroy(displayOnQueue);
        static const wl_callback_listener listener = {[](void *data, wl_callback *answered, uint32_t) {
            auto *answer = static_cast<Answer *>(data);
            answer->m_begun.set_value();
            std::this_thread::sleep_for(answer->m_dwell);
            wl_callback_destroy(answered);
            answer->m_handled = true;
        }};
        wl_callback_add_listener(callback, &listener, this);
        wl_display_flush(display);
    }

    std::future<void> begun() { return m_begun.get_future(); }
    bool handled() const { return m_handled; }

private:
    std::chrono::milliseconds m_dwell;
    std::promise<void> m_begun;
    std::atomic<bool> m_handled = false;
};

using Dispatch = int (*)(wl_display *, wl_event_queue *);

// A thread of the test's own that reads the connection and dispatches
// `queue`, as Qt's frame-callback thread serves its queue, until `answer` is
// handled or ten seconds have passed. A thread still held at the end is left
// to the end of the process, with what it uses.
class Dispatcher {
public:
    Dispatcher(wl_display *display, wl_event_queue *queue, Dispatch dispatch, std::shared_ptr<Answer> answer)
        : m_answer(answer)
        , m_thread([=] { serve(display, queue, dispatch, *answer); })
    {
    }
    ~Dispatcher()
    {
        if (m_answer->handled())
            m_thread.join();
        else
            m_thread.detach();
    }

private:
    static void serve(wl_display *display, wl_event_queue *queue, Dispatch dispatch, const Answer &answer)
    {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!answer.handled() && std::chrono::steady_clock::now() < end) {
            while (wl_display_prepare_read_queue(display, queue) != 0)
                dispatch(display, queue);
            pollfd connection{wl_display_get_fd(display), POLLIN, 0};
            if (poll(&connection, 1, 100) > 0)
                wl_display_read_events(display);
            else
                wl_display_cancel_read(display);
        }
    }

    std::shared_ptr<Answer> m_answer;
    std::thread m_thread;
};

} // namespace

class FrameCallbackGuardTest : public QObject {
    Q_OBJECT

private slots:
    void windowGoesAfterOtherThreadsDispatch_data();
    void windowGoesAfterOtherThreadsDispatch();
};

void FrameCallbackGuardTest::windowGoesAfterOtherThreadsDispatch_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("hidden") << false;
    QTest::newRow("destroyed with the window set") << true;
}

void FrameCallbackGuardTest::windowGoesAfterOtherThreadsDispatch()
{
    QFETCH(bool, destroyed);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    ProgramUnderTest program;
    QVERIFY(program.start());
    auto *display = static_cast<wl_display *>(QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
    QVERIFY(display);
    const auto dispatch = reinterpret_cast<Dispatch>(dlsym(RTLD_DEFAULT, "wl_display_dispatch_queue_pending"));
    QVERIFY(dispatch);
    wl_event_queue *queue = wl_display_create_queue(display);

    const auto during = std::make_shared<Answer>(display, queue, 300ms);
    std::future<void> begun = during->begun();
    {
        const Dispatcher dispatcher(display, queue, dispatch, during);
        QVERIFY2(begun.wait_for(10s) == std::future_status::ready, "the answer never reached the other thread's queue");
        if (destroyed)
            program.end();
        else
            program.trainer()->hide();
        QVERIFY2(during->handled(), "the window went while another thread was dispatching the compositor's events");
    }

    // The hide is over, and with it the hold on other threads' dispatching.
    const auto after = std::make_shared<Answer>(display, queue, 0ms);
    {
        const Dispatcher dispatcher(display, queue, dispatch, after);
        QVERIFY2(runEventLoopUntil([&] { return after->handled(); }, 10000), "the other thread's dispatching stayed held after the hide");
    }
    wl_event_queue_destroy(queue);
}

QTEST_MAIN(FrameCallbackGuardTest)
#include "frame_callback_guard_test.moc"
