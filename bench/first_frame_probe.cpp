// Linked into a launch probe beside its main(): prints two CLOCK_MONOTONIC times in nanoseconds, when the window
// named "MainWindow" receives its first paint event and when that first frame is complete, then ends the process.
// BENCH_SETTLE_MS keeps the process running that much longer first, so that its peak memory covers the work
// that follows the first frame.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

long long monotonic_nanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

int settle_milliseconds() {
    const char* text = std::getenv("BENCH_SETTLE_MS");
    return text ? std::atoi(text) : 0;
}

void report_and_exit(long long first_paint, long long frame_done) {
    std::printf("%lld %lld\n", first_paint, frame_done);
    std::fflush(stdout);
    QTimer::singleShot(settle_milliseconds(), [] { _exit(0); });
}

class FirstFrameProbe : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->objectName() == QLatin1String("MainWindow")) {
            seen_ = true;
            const long long first_paint = monotonic_nanoseconds();
            // The window's children are painted in the same pass; a zero timer fires once that pass is over.
            QTimer::singleShot(0, [first_paint] { report_and_exit(first_paint, monotonic_nanoseconds()); });
        }
        return false;
    }

private:
    bool seen_ = false;
};

void install_first_frame_probe() {
    QCoreApplication::instance()->installEventFilter(new FirstFrameProbe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install_first_frame_probe)
