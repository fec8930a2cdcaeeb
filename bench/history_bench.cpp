/*
 * Times how long the history dialog takes from construction to a grabbed frame, once on a filled
 * database and once on an empty one. Both benchmarks go through open_dialog, which first opens the
 * store at the given path untimed, then builds, shows, awaits and grabs a fresh dialog in each
 * iteration. The filled database is written through a raw SQL connection after history::Store has
 * opened the path, and later calls reuse it. Waiting means running the event loop until the
 * dialog's models hold their answers, so these steps need a running QApplication.
 */
#include "history/history_dialog.h"
#include "history/records_model.h"
#include "history/trend_chart.h"
#include "store/history_store.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// Opening 历史与趋势 on a keyword with 3,000 records in a history of 100,000, beside opening it on an empty history.
namespace {

constexpr int all_records = 100000;
constexpr int keyword_records = 3000;
constexpr int other_keywords = 999;

// Everything derives from n, so each run writes the same data. For n = 4 the search has an
// opportunity, total 1004 and biz 104; each third n, from 0 on, has none and a biz of 1100.
search::Findings search_of(const QString& keyword, int n) {
    search::Findings found;
    found.keyword = keyword;
    found.opportunity = n % 3 != 0;
    found.total_count = 1000 + n % 500;
    found.biz_count = found.opportunity ? 100 + n % 50 : 1100;
    found.total = QString::number(found.total_count);
    found.biz = QString::number(found.biz_count);
    found.verdict = search::verdict_text(found.opportunity);
    found.similar = {keyword + QStringLiteral("项目"), QStringLiteral("大学生") + keyword,
                     keyword + QStringLiteral("加盟")};
    found.exact = {keyword + QStringLiteral("培训"), QStringLiteral("网上") + keyword};
    found.regions = {QStringLiteral("北京"), QStringLiteral("广东"), QStringLiteral("上海")};
    found.volumes = {QStringLiteral("812"), QStringLiteral("640"), QStringLiteral("533")};
    return found;
}

// The history a heavy user builds over years: 创业 searched three times a day for 1,000 days, and 999 other
// keywords sharing the rest. Written once per run, in one transaction.
const QString& full_history() {
    // Static, so the folder and the database in it last until the program exits, however often the
    // benchmark library calls in.
    static const QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    static bool written = false;
    if (written)
        return path;
    // Set before the work, so a store that fails to open is not tried again here; open_dialog then
    // opens the same path and reports the failure.
    written = true;
    {
        history::Store store(path);
        if (!store.open())
            return path;
    }
    {
        // The connection and query live in this block because removeDatabase below must find no
        // object still using the connection.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        database.setDatabaseName(path);
        database.open();
        // Without a transaction SQLite would commit each of the 100,000 inserts on its own, which
        // is far slower.
        database.transaction();
        QSqlQuery insert(database);
        insert.prepare(
            QStringLiteral("INSERT INTO searches (searched_at, count_day, keyword, total, biz, verdict, opportunity,"
                           " total_count, biz_count, similar, exact, regions, volumes)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
        for (int n = 0; n < all_records; ++n) {
            const bool ours = n < keyword_records;
            const QString keyword =
                ours ? QStringLiteral("创业") : QStringLiteral("关键字") + QString::number(n % other_keywords);
            // Record 2999 of 创业 falls on day 2999 / 3 = 999 at 10:00, as 2999 % 3 = 2 adds two
            // hours to 8:00. Record 3000 becomes 关键字3 on day 3000 / 999 = 3 at 8:00.
            const QDateTime at = start.addDays(ours ? n / 3 : (n / other_keywords) % 1000).addSecs((n % 3) * 3600);
            const search::Findings record = search_of(keyword, n);
            // Values bind by position, so their order must follow the column list above. The lists
            // are joined into JSON arrays by hand, which holds only while no entry contains a
            // quote or backslash.
            for (const QVariant& value : QVariantList{
                     at.toMSecsSinceEpoch(), at.date().addDays(-1).toString(Qt::ISODate), record.keyword, record.total,
                     record.biz, record.verdict, record.opportunity, record.total_count, record.biz_count,
                     QStringLiteral("[\"") + record.similar.join(QStringLiteral("\",\"")) + QStringLiteral("\"]"),
                     QStringLiteral("[\"") + record.exact.join(QStringLiteral("\",\"")) + QStringLiteral("\"]"),
                     QStringLiteral("[\"北京\",\"广东\",\"上海\"]"), QStringLiteral("[\"812\",\"640\",\"533\"]")})
                insert.addBindValue(value);
            insert.exec();
        }
        database.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return path;
}

// Call it right after show(): a list reset that happened before the connection below goes unseen,
// and the loop has no time limit.
void wait_until_shown(history::HistoryDialog& dialog) {
    const auto* keywords = dialog.findChild<QTableView*>(QStringLiteral("关键字列表"))->model();
    // The cast is unchecked: the table must hold a RecordsModel directly, with no proxy model in
    // between.
    const auto* records =
        static_cast<const history::RecordsModel*>(dialog.findChild<QTableView*>(QStringLiteral("记录表"))->model());
    const auto* chart = dialog.findChild<history::TrendChart*>(QStringLiteral("趋势图"));
    bool listed = false;
    const QMetaObject::Connection arrived =
        QObject::connect(keywords, &QAbstractItemModel::modelReset, [&listed] { listed = true; });
    while (!listed)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The lambda refers to the local flag, so it must not outlive this function.
    QObject::disconnect(arrived);
    // Checked only after the list has arrived. On an empty history no keyword is selected, so
    // nothing more is awaited.
    while (!dialog.selected_keyword().isEmpty() && (!records->has_count() || chart->days().empty()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// From the dialog's construction to its first complete frame: once its keyword list, the selected keyword's
// number of records and its chart have arrived from the reader's thread.
void open_dialog(benchmark::State& state, const QString& path) {
    {
        // Opened ahead of the timed loop, so that a failure skips the benchmark and setting up a
        // new file is not measured.
        history::Store store(path);
        if (const history::WriteResult open = store.open(); !open) {
            state.SkipWithError(open.failure().message().toStdString().c_str());
            return;
        }
    }
    const history::HistoryDialog::Actions actions{[](const QString&) { return false; },
                                                  [](const QString&) { return QString(); }, [](const QString&) {},
                                                  [](const history::Failure&) {}};
    for (auto _ : state) {
        auto dialog = std::make_unique<history::HistoryDialog>(history::HistoryLocation(path), actions,
                                                               QStringLiteral("创业"), nullptr);
        dialog->show();
        wait_until_shown(*dialog);
        benchmark::DoNotOptimize(dialog->grab());
        // Destroying the dialog and handling the events it leaves behind stay out of this
        // iteration's time and the next one's.
        state.PauseTiming();
        dialog.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// full_history() runs as an argument, before the timed loop starts, so filling the database is not
// counted.
void open_dialog_on_3000_of_100000(benchmark::State& state) {
    open_dialog(state, full_history());
}

void open_dialog_on_empty_history(benchmark::State& state) {
    const QTemporaryDir folder;
    open_dialog(state, folder.filePath(QStringLiteral("history.sqlite")));
}

} // namespace

BENCHMARK(open_dialog_on_3000_of_100000)->Unit(benchmark::kMillisecond);
BENCHMARK(open_dialog_on_empty_history)->Unit(benchmark::kMillisecond);
