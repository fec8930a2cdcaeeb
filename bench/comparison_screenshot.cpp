// The README's picture of 趋势对比: a history of four months in a temporary folder, 历史与趋势 opened on it, the
// comparison of four series (one of two synonyms summed) opened from it, the mouse on a day, and the dialog saved
// as PNG. Run it under Xvfb (QT_QPA_PLATFORM=xcb) for the desktop's look: comparison_screenshot <file.png>
#include "counted_search.h"
#include "history/comparison_chart.h"
#include "history/comparison_dialog.h"
#include "history/history_dialog.h"
#include "store/history_store.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace {

struct Trend {
    const char* keyword;
    double start;
    double growth; // a day
    double season;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: comparison_screenshot <file.png>\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    history::Store store(path);
    if (const history::WriteResult open = store.open(); !open) {
        std::fputs(open.failure().message().toUtf8().constData(), stderr);
        return 1;
    }
    constexpr int days = 120;
    const QDateTime start = QDateTime(QDate::currentDate().addDays(1 - days), QTime(9, 30));
    const Trend trends[] = {{"创业", 2400, 3, 300},
                            {"加盟", 900, 4, 120},
                            {"连锁", 500, 2.5, 80},
                            {"网上开店", 1500, -4, 200},
                            {"奶茶店加盟", 120, 5, 40}};
    for (int day = 0; day < days; ++day)
        for (std::size_t i = 0; i < std::size(trends); ++i) {
            // Now and then a day without a search, a gap in the line.
            if ((day * 7 + int(i) * 3) % 23 == 0)
                continue;
            const Trend& trend = trends[i];
            const int total = int(trend.start + trend.growth * day + trend.season * std::sin(day / 9.0 + double(i)));
            store.append(counted_search(QString::fromUtf8(trend.keyword), total, total * int(30 + 5 * i) / 100),
                         start.addDays(day));
        }
    store.close();

    const history::HistoryDialog::Actions actions{[](const QString&) { return false; },
                                                  [](const QString&) { return QString(); }, [](const QString&) {},
                                                  [](const history::Failure&) {}};
    history::HistoryDialog dialog(history::HistoryLocation(path), actions, QStringLiteral("创业"), nullptr);
    dialog.show();
    dialog.open_comparison({});
    auto* comparison = dialog.findChild<history::ComparisonDialog*>();
    comparison->compare_text(QStringLiteral("创业, 加盟+连锁, 网上开店, 奶茶店加盟"));
    bool saved = false;
    const auto* chart = comparison->findChild<history::ComparisonChart*>();
    // Once the days have arrived and the chart is drawn: the mouse on a day three weeks back, then the picture.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, comparison, [&] {
        if (chart->comparison().day_count() == 0)
            return;
        poll.stop();
        const trends::ComparisonPicture& picture = chart->picture();
        const QPointF at(picture.x_of(picture.day_count - 22), picture.plot.center().y());
        QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(const_cast<history::ComparisonChart*>(chart), &move);
        QTimer::singleShot(300, comparison, [&] {
            saved = comparison->grab().save(QString::fromLocal8Bit(argv[1]));
            application.quit();
        });
    });
    poll.start(100);
    application.exec();
    return saved ? 0 : 1;
}
