// The README's picture of 历史与趋势: a history of a few weeks in a temporary folder, the dialog opened on 创业
// and saved as PNG. Run it under Xvfb (QT_QPA_PLATFORM=xcb) for the desktop's look: history_screenshot <file.png>
#include "counted_search.h"
#include "history/history_dialog.h"
#include "store/history_store.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <iterator>

namespace {

// The counts come from counted_search; only the lists are set here, the same regions and volumes
// for each search.
search::Findings search_of(const QString& keyword, int total, int biz) {
    search::Findings found = counted_search(keyword, total, biz);
    found.similar = {keyword + QStringLiteral("项目"), QStringLiteral("大学生") + keyword};
    found.exact = {keyword + QStringLiteral("加盟")};
    found.regions = {QStringLiteral("北京"), QStringLiteral("广东"), QStringLiteral("上海")};
    found.volumes = {QStringLiteral("812"), QStringLiteral("640"), QStringLiteral("533")};
    return found;
}

} // namespace

// Exits with 2 on wrong usage, 1 when the history cannot be opened or the picture is not saved,
// and 0 once it is.
int main(int argc, char** argv) {
    // Counted before QApplication removes its own options, so an option such as -platform is
    // refused as an extra argument.
    if (argc != 2) {
        std::fputs("usage: history_screenshot <file.png>\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    const auto store = std::make_shared<history::Store>(path);
    if (const history::WriteResult open = store->open(); !open) {
        std::fputs(open.failure().message().toUtf8().constData(), stderr);
        return 1;
    }
    // 27 days back, so that the last of the 28 totals falls on today.
    const QDateTime start = QDateTime(QDate::currentDate().addDays(-27), QTime(9, 30));
    const int totals[] = {820,  860,  0,    910,  1010, 980,  0,    0,    1150, 1230, 1190, 1320, 1280, 0,
                          1400, 1460, 1390, 1530, 0,    1610, 1580, 1700, 1760, 0,    0,    1850, 1920, 2010};
    for (int day = 0; day < int(std::size(totals)); ++day) {
        if (totals[day] == 0)
            continue; // no search that day
        // Day 4 gives 1010 * 2 / 5 + 28 = 432. Days 3 and 8 put biz above the total instead: 910
        // becomes 950 on day 3.
        const int biz = day % 5 == 3 ? totals[day] + 40 : totals[day] * 2 / 5 + day * 7;
        store->append(search_of(QStringLiteral("创业"), totals[day], biz), start.addDays(day));
        // A second search an hour earlier, at 8:30, appended after the later one, so insertion
        // order is not time order. Day 1 gets 860 and then 830.
        if (day % 4 == 1)
            store->append(search_of(QStringLiteral("创业"), totals[day] - 30, biz - 20),
                          start.addDays(day).addSecs(-3600));
    }
    // Three searches for each keyword, on days 20, 23 and 26, so the keyword list has more than 创业
    // to show.
    for (const char* keyword : {"创业项目", "大学生创业", "网上开店", "加盟"})
        for (int day = 20; day < 28; day += 3)
            store->append(search_of(QString::fromUtf8(keyword), 300 + day, 100 + day), start.addDays(day));

    const history::HistoryDialog::Actions actions{[](const QString&) { return false; },
                                                  [](const QString&) { return QString(); }, [](const QString&) {},
                                                  [](const history::Failure&) {}};
    history::HistoryDialog dialog(history::HistoryLocation(path), actions, QStringLiteral("创业"), nullptr);
    dialog.show();
    // Stays false if the event loop ends before the timer fires, for instance when the dialog is
    // closed early.
    bool saved = false;
    // Once the dialog has been laid out, its reads have arrived and it has been drawn.
    QTimer::singleShot(500, &dialog, [&] {
        // save() picks the image format from the file name's suffix, so the argument needs one
        // such as .png.
        saved = dialog.grab().save(QString::fromLocal8Bit(argv[1]));
        application.quit();
    });
    application.exec();
    return saved ? 0 : 1;
}
