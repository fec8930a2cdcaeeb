// 历史与趋势 at a team's volume: 1,000,000 records over 100,000 keywords, on the SQLite file and on a PostgreSQL
// server of its own (as the tests start one), beside the same dialog on an empty history. For each: the time from
// the dialog's construction to its first frame with the keyword list arrived, the memory the process grew by,
// and each keystroke in the filter box from the key to the list's answer. With --roots-tab, on the file only: the
// window's longest stall while the 词根与分组 tab fills with every keyword, then while the list is read again after
// each record of a batch. Prints a table; see README.md.
//
// Usage: history_dialog_bench [--file-only | --roots-tab] [--records N] [--keywords N] [--runs N]

#include "postgres_server.h"
#include "stall_meter.h"

#include "history/history_dialog.h"
#include "root_words/lexicon_folder.h"
#include "store/history_store.h"
#include "store/team_server.h"
#include "word_book/word_book.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Volume {
    int records = 1000000;
    int keywords = 100000;
};

// Four families of keywords, so that the filter's keystrokes narrow the list step by step.
QString keyword_expression(bool on_server) {
    // i % 4 picks the family and i % keywords the number: with 100,000 keywords, i = 1234 and i =
    // 101234 both give Apple001234. PostgreSQL arrays count from 1, hence the + 1. arg() fills the
    // lowest marker first, so it takes %1 and leaves the 06 of printf's format alone.
    return on_server
               ? QStringLiteral("(ARRAY['创业', '网店', 'Apple', '加盟'])[i % 4 + 1] || lpad((i % %1)::text, 6, '0')")
               : QStringLiteral("(CASE i % 4 WHEN 0 THEN '创业' WHEN 1 THEN '网店' WHEN 2 THEN 'Apple'"
                                " ELSE '加盟' END) || printf('%06d', i % %1)");
}

// Each keyword searched records / keywords times, a day apart; the lists short, as the dialog shows them.
QString fill_sql(const Volume& volume, bool on_server) {
    // "similar" is quoted because it is a reserved word in PostgreSQL. The fragments get their own
    // arg() before they are joined, as several use the same marker %1. The closing bracket and
    // space have to stay last, for the server's branch cuts those two characters to add its own
    // columns.
    const QString columns = QStringLiteral("INSERT INTO searches (searched_at, count_day, keyword, total, biz, verdict,"
                                           " opportunity, total_count, biz_count, \"similar\", exact, regions,"
                                           " volumes) ");
    const QString day = on_server ? QStringLiteral("to_char(DATE '2024-01-01' + (i / %1), 'YYYY-MM-DD')")
                                  : QStringLiteral("date('2024-01-01', '+' || (i / %1) || ' days')");
    // Written in PostgreSQL's dialect; the file's branch strips the casts, which SQLite cannot
    // parse. Without bigint, i * 60000 would pass the 32-bit limit from i = 35792 on. PostgreSQL
    // wants false for a boolean column where SQLite takes 0. The final FROM with its two spaces is
    // the six characters that the server's branch cuts off.
    QString select =
        QStringLiteral("SELECT 1704096000000 + i::bigint * 60000, ") + day.arg(volume.keywords) + QStringLiteral(", ") +
        keyword_expression(on_server).arg(volume.keywords) +
        QStringLiteral(", (1000 + i % 500)::text, (100 + i % 50)::text, '没有商机', %1, 1000 + i % 500, 100 + i % 50,"
                       " '[\"相似\"]', '[\"精确\"]', '[\"北京\"]', '[\"812\"]' FROM ")
            .arg(on_server ? QStringLiteral("false") : QStringLiteral("0"));
    // Five members of a team, each with a fifth of the searches; `first` and `last` left for the caller, a
    // statement of a million rows taking longer than psql is given.
    if (on_server)
        return columns.chopped(2) + QStringLiteral(", user_name, machine_name) ") + select.chopped(6) +
               QStringLiteral(", 'member' || (i % 5), 'pc' FROM generate_series(%1, %2) AS i");
    // SQLite counts with a recursive query: i starts at 0 and stops at records - 1, so 3 records
    // give i = 0, 1, 2.
    return QStringLiteral("WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
               .arg(volume.records - 1) +
           columns +
           select.replace(QStringLiteral("::bigint"), QString()).replace(QStringLiteral("::text"), QString()) +
           QStringLiteral("n");
}

// Resident memory from Linux's process status: a line such as "VmRSS:   51234 kB" loses its label
// and surrounding blanks, and the first word, 51234, is the result. Gives 0 where the file cannot
// be opened or has no such line.
long resident_kb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

const history::HistoryDialog::Actions actions{
    [](const QString&) { return false; }, [](const QString&) { return QString(); }, [](const QString&) {},
    [](const history::Failure& failure) { std::fprintf(stderr, "%s\n", failure.message().toUtf8().constData()); }};

// Runs the event loop until the keyword list has been answered once more.
void wait_for_list(history::HistoryDialog& dialog) {
    // Call it right after the step that asks for a new list, before the event loop runs, or the
    // reset it waits for may already be past.
    const auto* keywords = dialog.findChild<QTableView*>(QStringLiteral("关键字列表"))->model();
    bool listed = false;
    const QMetaObject::Connection arrived =
        QObject::connect(keywords, &QAbstractItemModel::modelReset, [&listed] { listed = true; });
    while (!listed)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(arrived);
}

struct Opening {
    double ms = 0;
    long grew_kb = 0;
    int rows = 0;
};

Opening open_once(const history::HistoryLocation& place) {
    QCoreApplication::processEvents();
    const long before = resident_kb();
    QElapsedTimer clock;
    clock.start();
    auto dialog = std::make_unique<history::HistoryDialog>(place, actions, QString(), nullptr);
    dialog->show();
    wait_for_list(*dialog);
    dialog->grab();
    Opening opened{double(clock.nsecsElapsed()) / 1e6, resident_kb() - before,
                   dialog->findChild<QTableView*>(QStringLiteral("关键字列表"))->model()->rowCount()};
    dialog.reset();
    QCoreApplication::processEvents();
    return opened;
}

// Takes a copy to sort, leaving the caller's order alone. For an even count it is the upper middle
// value: 1, 2, 3, 4 gives 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void measure(const char* where, const history::HistoryLocation& full, const history::HistoryLocation& empty, int runs) {
    // A first open warms Qt's one-time set-up (fonts, styles), which the memory of either would otherwise hold.
    open_once(empty);
    const Opening first_full = open_once(full);
    const Opening first_empty = open_once(empty);
    std::vector<double> full_ms, empty_ms;
    for (int run = 0; run < runs; ++run) {
        full_ms.push_back(open_once(full).ms);
        empty_ms.push_back(open_once(empty).ms);
    }
    std::printf("%s: opening %.1f ms (%d keywords) against %.1f ms empty: %.2fx; memory while open"
                " +%ld kB against +%ld kB empty\n",
                where, median(full_ms), first_full.rows, median(empty_ms), median(full_ms) / median(empty_ms),
                first_full.grew_kb, first_empty.grew_kb);

    auto dialog = std::make_unique<history::HistoryDialog>(full, actions, QString(), nullptr);
    dialog->show();
    wait_for_list(*dialog);
    auto* filter = dialog->findChild<QLineEdit*>(QStringLiteral("筛选关键字"));
    for (const QString& word : {QStringLiteral("apple001234"), QStringLiteral("创业00123"), QStringLiteral("999")}) {
        std::vector<double> keystrokes;
        for (qsizetype typed = 1; typed <= word.size(); ++typed) {
            QElapsedTimer clock;
            clock.start();
            filter->setText(word.left(typed));
            wait_for_list(*dialog);
            keystrokes.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::printf("%s: typing \"%s\": per keystroke median %.1f ms, slowest %.1f ms, %d keywords at the end\n", where,
                    word.toUtf8().constData(), median(keystrokes),
                    *std::max_element(keystrokes.begin(), keystrokes.end()),
                    dialog->findChild<QTableView*>(QStringLiteral("关键字列表"))->model()->rowCount());
        filter->clear();
        wait_for_list(*dialog);
    }
}

void run_events_for(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// A batch against a service answering each post after 300 ms records a search every 1.5 s; the dialog reads its
// list again after each.
void measure_roots_tab(const history::HistoryLocation& full, int batch_records) {
    roots::WordBook book(roots::lexicon_folder(QCoreApplication::applicationDirPath().toStdString()), {});
    history::HistoryDialog::Actions with_book = actions;
    with_book.word_book = &book;
    history::HistoryDialog dialog(full, with_book, QString(), nullptr);
    dialog.show();
    wait_for_list(dialog);
    auto* tabs = dialog.findChild<QTabWidget*>();
    const QAbstractItemModel* roots = dialog.findChild<QTableView*>(QStringLiteral("roots"))->model();
    QElapsedTimer clock;
    clock.start();
    {
        StallMeter meter;
        tabs->setCurrentIndex(1);
        while (roots->rowCount() == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        std::printf("roots tab: filled with %d roots in %.0f ms, the window's longest stall %.0f ms (target 50 ms)\n",
                    roots->rowCount(), double(clock.elapsed()), meter.longest_ms());
    }
    StallMeter meter;
    for (int record = 0; record < batch_records; ++record) {
        dialog.reload();
        run_events_for(1500);
    }
    std::printf("roots tab open during a batch of %d records: the window's longest stall %.0f ms (target 50 ms)\n",
                batch_records, meter.longest_ms());
}

bool fill_file(const QString& path, const Volume& volume) {
    // Opening the store first creates the searches table that the raw insert needs; it is closed
    // before a second connection writes.
    history::Store store(path);
    if (!store.open())
        return false;
    store.close();
    QElapsedTimer clock;
    clock.start();
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
    database.setDatabaseName(path);
    bool filled = database.open();
    if (filled) {
        QSqlQuery query(database);
        filled = query.exec(fill_sql(volume, false));
        if (!filled)
            std::fprintf(stderr, "%s\n", query.lastError().text().toUtf8().constData());
    }
    database.close();
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    std::printf("file: %d records written in %.0f s\n", volume.records, clock.elapsed() / 1000.0);
    return filled;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Volume volume;
    int runs = 7;
    bool file_only = false;
    bool roots_tab = false;
    const QStringList arguments = application.arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--file-only"))
            file_only = true;
        else if (arguments[i] == QStringLiteral("--roots-tab"))
            roots_tab = true;
        else if (arguments[i] == QStringLiteral("--records") && i + 1 < arguments.size())
            volume.records = arguments[++i].toInt();
        else if (arguments[i] == QStringLiteral("--keywords") && i + 1 < arguments.size())
            volume.keywords = arguments[++i].toInt();
        else if (arguments[i] == QStringLiteral("--runs") && i + 1 < arguments.size())
            runs = arguments[++i].toInt();
    }
    if (volume.records < 1 || volume.keywords < 1 || runs < 1) {
        std::fputs("usage: history_dialog_bench [--file-only | --roots-tab] [--records N] [--keywords N] [--runs N]\n",
                   stderr);
        return 2;
    }

    const QTemporaryDir folder;
    const QString full = folder.filePath(QStringLiteral("full.sqlite"));
    const QString empty = folder.filePath(QStringLiteral("empty.sqlite"));
    {
        history::Store store(empty);
        if (!store.open() || !fill_file(full, volume))
            return 1;
    }
    if (roots_tab) {
        measure_roots_tab(history::HistoryLocation(full), runs);
        return 0;
    }
    measure("file", history::HistoryLocation(full), history::HistoryLocation(empty), runs);
    if (file_only)
        return 0;

    PostgresServer server;
    if (!server.start()) {
        std::fprintf(stderr, "no PostgreSQL server: %s\n", server.error().toUtf8().constData());
        return 1;
    }
    const auto team = [&server](const QString& database) {
        return history::HistoryLocation(
            history::Server{server.conninfo(database), QStringLiteral("bench"), QStringLiteral("bench"), QString()});
    };
    const QString full_database = server.new_database();
    const QString empty_database = server.new_database();
    for (const QString& database : {full_database, empty_database}) {
        history::Store store(std::get<history::Server>(team(database)));
        if (!store.open())
            return 1;
    }
    QElapsedTimer clock;
    clock.start();
    constexpr int chunk = 100000;
    for (int first = 0; first < volume.records; first += chunk)
        server.sql(full_database, fill_sql(volume, true).arg(first).arg(std::min(volume.records, first + chunk) - 1));
    server.sql(full_database, QStringLiteral("VACUUM ANALYZE"));
    std::printf("server: %d records written in %.0f s\n", volume.records, clock.elapsed() / 1000.0);
    measure("server", team(full_database), team(empty_database), runs);
    return 0;
}
