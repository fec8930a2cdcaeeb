// The README's picture of a report: a mining run of a dozen keywords made up for it, written as 导出报告… writes
// it and opened in headless Chromium, which saves the page's top as PNG: report_screenshot <file.png>
#include "collect/report_file.h"
#include "counted_search.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

namespace {

// Region i pairs with volume i by position. The regions are assigned but the volumes are appended,
// so the pairing needs counted_search to leave the volumes empty.
collect::MinedKeyword mined(const QString& keyword, int level, const QString& source, int total, int biz, int scale) {
    search::Findings found = counted_search(keyword, total, biz);
    found.regions = {QStringLiteral("广东"), QStringLiteral("北京"), QStringLiteral("上海"), QStringLiteral("浙江"),
                     QStringLiteral("江苏"), QStringLiteral("四川"), QStringLiteral("山东"), QStringLiteral("湖北")};
    // The two factors make the volumes rise and fall along the list: with scale 40 the first four
    // are 720, 960, 1120 and 480. With eight regions 9 - i goes from 9 down to 2, so no volume is
    // zero; a list of ten or more would reach zero.
    for (int i = 0; i < found.regions.size(); ++i)
        found.volumes.append(QString::number(scale * (9 - i) * (i % 3 + 2)));
    return {found, level, source};
}

report::Report mining_report() {
    report::MiningSection run;
    run.settings = {{QStringLiteral("奶茶店")}, 2, 300, 2000};
    // Each keyword's source is an earlier entry one level above it, and the seed at level 0 has an
    // empty source. Keep this chain when adding rows, and keep the 2 in the settings in step with
    // the deepest level.
    run.mined = {
        mined(QStringLiteral("奶茶店"), 0, {}, 5200, 1900, 40),
        mined(QStringLiteral("奶茶店加盟"), 1, QStringLiteral("奶茶店"), 3100, 2400, 30),
        mined(QStringLiteral("奶茶店加盟费用"), 1, QStringLiteral("奶茶店"), 1800, 1500, 20),
        mined(QStringLiteral("开奶茶店需要什么"), 1, QStringLiteral("奶茶店"), 1200, 1500, 12),
        mined(QStringLiteral("奶茶店名字"), 1, QStringLiteral("奶茶店"), 900, 1100, 9),
        mined(QStringLiteral("奶茶店装修"), 2, QStringLiteral("奶茶店加盟"), 640, 420, 6),
        mined(QStringLiteral("奶茶店利润"), 2, QStringLiteral("奶茶店加盟"), 520, 700, 5),
        mined(QStringLiteral("小型奶茶店加盟"), 2, QStringLiteral("奶茶店加盟费用"), 410, 330, 4),
    };
    // A fixed time instead of the current one keeps the date in the picture the same whenever it
    // is taken again.
    return {QStringLiteral("挖掘长尾词：奶茶店"),
            {report::program_text(),
             QDateTime(QDate(2027, 1, 4), QTime(9, 30)),
             QStringLiteral("挖掘长尾词"),
             {},
             report::history_file_text(QStringLiteral("/home/研究员/.local/share/keyword_scout/history.sqlite"))},
            {std::move(run)}};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: report_screenshot <file.png>\n", stderr);
        return 2;
    }
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) {
        std::fputs("chromium is not installed\n", stderr);
        return 1;
    }
    // Holds both the page and the browser's profile. It is declared before the process, so it is
    // destroyed after it and the files outlast the browser's use of them.
    QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("report.html"));
    // An empty optional means the report was written; a value is the text of the failure.
    if (const std::optional<QString> failure = collect::save_report(page, mining_report())) {
        std::fputs((*failure + u'\n').toLocal8Bit().constData(), stderr);
        return 1;
    }
    QProcess browser;
    // The arguments go to the program as a list with no shell between, so a path with spaces stays
    // whole. The window size bounds the picture: at scale factor 1 it is 1000 by 1760 pixels, and
    // what lies further down the page is cut off.
    browser.start(chromium,
                  {QStringLiteral("--headless"), QStringLiteral("--disable-gpu"), QStringLiteral("--no-sandbox"),
                   QStringLiteral("--hide-scrollbars"), QStringLiteral("--force-device-scale-factor=1"),
                   QStringLiteral("--user-data-dir=") + folder.filePath(QStringLiteral("profile")),
                   QStringLiteral("--window-size=1000,1760"),
                   QStringLiteral("--screenshot=") + QString::fromLocal8Bit(argv[1]),
                   QUrl::fromLocalFile(page).toString()});
    // -1 lifts QProcess's default limit of 30 seconds, so a slow first start is waited out.
    browser.waitForFinished(-1);
    std::printf("%s\n", argv[1]);
    return browser.exitCode();
}
