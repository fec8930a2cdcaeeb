#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The window's longest stretch without its event loop: the longest gap between the ticks of a 5 ms timer on the
// thread that makes it, the stretch since the last tick included.
class StallMeter {
public:
    StallMeter() {
        QObject::connect(&ticker_, &QTimer::timeout, [this] { longest_ = std::max(longest_, since_tick_.restart()); });
        ticker_.start(5);
        since_tick_.start();
    }
    double longest_ms() const { return static_cast<double>(std::max(longest_, since_tick_.elapsed())); }

private:
    QTimer ticker_;
    QElapsedTimer since_tick_;
    qint64 longest_ = 0;
};
