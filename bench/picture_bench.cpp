// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// Measures the about window's portrait and prints the figures beside their
// targets:
//
// - Loading: copying the portrait's bytes and reading its header, as the
//   window does when it is created.
// - Decoding: the whole portrait at full size into 24-bit RGB, as the first
//   paint does.
// - Memory: what the decoded portrait keeps, by its own size and by the
//   growth of the heap in use.
// - First paint: a freshly created about window rendered once with grab(),
//   which sends every control the paint events the screen would get, and the
//   time spent in paint events while a fresh window is first shown on the
//   desktop. Both include decoding the picture.
//
// The figures go to standard output as JSON lines, the account of them to
// standard error. Run it on a desktop without other load, e.g. with
// bench/run-bench.sh.

#include "bench/benchoptions.h"
#include "info/aboutwindow.h"
#include "platform/core/jpegpicture.h"
#include "platform/forms/application.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Runs `work` `runs` times; `work` returns the microseconds of the part it
// measures, leaving out its own setting up.
template <class Work>
double medianOf(int runs, Work &&work)
{
    std::vector<double> times;
    times.reserve(std::size_t(runs));
    for (int run = 0; run < runs; ++run)
        times.push_back(work());
    return median(std::move(times));
}

// Adds up the time spent in paint events, outermost ones only.
class PaintTimingApplication : public QApplication {
public:
    using QApplication::QApplication;

    double paintMicroseconds = 0;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_inPaint)
            return QApplication::notify(receiver, event);
        m_inPaint = true;
        const Clock::time_point start = Clock::now();
        const bool result = QApplication::notify(receiver, event);
        paintMicroseconds += microsecondsSince(start);
        m_inPaint = false;
        return result;
    }

private:
    bool m_inPaint = false;
};

} // namespace

int main(int argc, char **argv)
{
    PaintTimingApplication qapp(argc, argv);
    Application application;

    QFile file(QStringLiteral(":/portrait.jpg"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "picture_bench: the portrait is missing\n");
        return EXIT_FAILURE;
    }
    const QByteArray bytes = file.readAll();
    const QSize size = JpegPicture(bytes).size();
    std::fprintf(stderr, "The portrait: %lld bytes of JPEG, %d x %d pixels\n", static_cast<long long>(bytes.size()), size.width(), size.height());

    const double load = medianOf(2000, [&] {
        const Clock::time_point start = Clock::now();
        const JpegPicture picture(bytes);
        return microsecondsSince(start);
    });
    std::fprintf(stderr, "  %-22s median %8.1f us\n", "load (copy and header)", load);
    reportFigure("load_median", load, "us", reference("the part of opening the picture before the decode"));

    const double decode = medianOf(300, [&] {
        const JpegPicture picture(bytes);
        const Clock::time_point start = Clock::now();
        picture.image();
        return microsecondsSince(start);
    });
    std::fprintf(stderr, "  %-22s median %8.1f us   target <= 2000 us: %s\n", "full decode", decode, verdict(decode <= 2000));
    reportFigure("full_decode_median", decode, "us", atMost(2000));

    {
        const JpegPicture picture(bytes);
        const std::size_t before = mallinfo2().uordblks;
        const qsizetype imageBytes = picture.image().sizeInBytes();
        const std::size_t after = mallinfo2().uordblks;
        std::fprintf(stderr, "  %-22s %lld bytes in the image, heap in use grew by %lld bytes\n", "decoded memory", static_cast<long long>(imageBytes),
                     static_cast<long long>(after) - static_cast<long long>(before));
        reportFigure("decoded_image", double(imageBytes), "bytes", reference("the picture's own pixels"));
        reportFigure("decoded_heap_growth", double(after) - double(before), "bytes", reference("read beside decoded image"));
    }

    const double grabbed = medianOf(30,
                                    [] {
                                        AboutWindow window;
                                        const Clock::time_point start = Clock::now();
                                        window.grab();
                                        return microsecondsSince(start);
                                    })
        / 1000;
    std::fprintf(stderr, "  %-22s median %8.2f ms   target <= 10 ms: %s\n", "first paint (grab)", grabbed, verdict(grabbed <= 10));
    reportFigure("first_paint_grab_median", grabbed, "ms", atMost(10));

    const double shown = medianOf(15,
                                  [&qapp] {
                                      AboutWindow window;
                                      qapp.paintMicroseconds = 0;
                                      window.show();
                                      if (!QTest::qWaitForWindowExposed(&window)) {
                                          std::fprintf(stderr, "picture_bench: the about window was not shown\n");
                                          std::exit(EXIT_FAILURE);
                                      }
                                      // Let the repaints that follow the window manager's framing happen too.
                                      QTest::qWait(100);
                                      return qapp.paintMicroseconds;
                                  })
        / 1000;
    std::fprintf(stderr, "  %-22s median %8.2f ms   target <= 10 ms: %s\n", "first showing, painting", shown, verdict(shown <= 10));
    reportFigure("first_showing_painting_median", shown, "ms", atMost(10));
    return EXIT_SUCCESS;
}
