/*
 * Drives the window as a user would and compares the history file with what the window showed.
 * Searches from the button, from a click on a similar keyword and from a batch must each leave one
 * equal record; a search that finds nothing, or whose request failed, must leave none. Those last
 * two differ in the watch list: an empty answer counts the keyword as collected for the day, a
 * failed request does not. The file is read only after finish_recording, so that no search is
 * still on its way to it.
 */
#include "history_fixture.h"

#include "collect/batch_dialog.h"
#include "store/history_store.h"

#include <QPlainTextEdit>
#include <QSpinBox>

namespace {

class RecordingTest : public HistoryTest {
protected:
    // What the window shows for the search that added `row`.
    search::Findings shown(int row) const {
        // The parameter hides the method of the same name, hence the explicit this.
        const QStringList texts = this->row(row);
        search::Findings record;
        record.keyword = texts.value(0);
        record.total = texts.value(1);
        record.biz = texts.value(2);
        record.verdict = texts.value(3);
        // The lists are read as they stand now, whichever row was asked for, so call this before
        // another search changes them.
        record.similar = entries("列表框1");
        record.exact = entries("列表框2");
        record.regions = entries("列表框3");
        record.volumes = entries("列表框4");
        return record;
    }
};

// Compares only the fields that shown() fills in; the opportunity flag and the numeric total are
// left out. The checks do not stop at the first difference, so one run names every field that
// differs.
void expect_same(const search::Findings& stored, const search::Findings& shown) {
    EXPECT_EQ(stored.keyword, shown.keyword);
    EXPECT_EQ(stored.total, shown.total);
    EXPECT_EQ(stored.biz, shown.biz);
    EXPECT_EQ(stored.verdict, shown.verdict);
    EXPECT_EQ(stored.similar, shown.similar);
    EXPECT_EQ(stored.exact, shown.exact);
    EXPECT_EQ(stored.regions, shown.regions);
    EXPECT_EQ(stored.volumes, shown.volumes);
}

TEST_F(RecordingTest, SearchesFromTheButtonAListAndABatchAreReadBackAsTheWindowShowedThem) {
    // The stub matches the request body as sent, so the keyword has to be percent-encoded UTF-8:
    // 加盟 becomes %E5%8A%A0%E7%9B%9F.
    const QByteArray no_opportunity = QStringLiteral("加盟").toUtf8().toPercentEncoding();
    service.reply_to(KeywordServiceStub::statistics, "word=" + no_opportunity.toStdString(),
                     KeywordServiceStub::statistics_reply("10", "9"));
    std::vector<search::Findings> expected;
    const QDateTime before = QDateTime::currentDateTime();

    search(QStringLiteral("创业"));
    expected.push_back(shown(0));
    // Without these two checks, empty lists in the window would equal empty lists in the file and
    // prove nothing.
    ASSERT_FALSE(expected.back().similar.isEmpty());
    ASSERT_FALSE(expected.back().volumes.isEmpty());

    // A click on a similar keyword searches it once the click is handled.
    QListWidget* similar = control<QListWidget>("列表框1");
    similar->setCurrentRow(1);
    ASSERT_TRUE(wait_for([this] { return row_count() == 2; }));
    expected.push_back(shown(1));
    EXPECT_EQ(expected.back().keyword, QStringLiteral("大学生创业"));

    use_context_menu(control<QLineEdit>("编辑框1"), {10, 10}, QStringLiteral("批量采集…"));
    auto* batch = window->findChild<collect::BatchDialog*>();
    ASSERT_NE(batch, nullptr);
    find_control<QPlainTextEdit>(batch, "keyword_lines")->setPlainText(QStringLiteral("网店\n加盟"));
    // No pause between keywords, so the wait below is spent on the searches alone.
    find_control<QSpinBox>(batch, "pause_seconds")->setValue(0);
    bool batch_ended = false;
    // Both connections are made before the click on start, so no signal of the batch can be
    // missed.
    QObject::connect(&batch->batch(), &collect::KeywordBatch::finished, batch, [&batch_ended] { batch_ended = true; });
    // The batch goes from one keyword to the next without a stop at which shown() could be called,
    // so its findings are taken from the signal.
    std::vector<search::Findings> batch_shown;
    QObject::connect(&batch->batch(), &collect::KeywordBatch::keyword_done, batch,
                     [&batch_shown](const search::SearchOutcome& outcome) { batch_shown.push_back(outcome.findings); });
    QTest::mouseClick(find_control<QPushButton>(batch, "start"), Qt::LeftButton);
    ASSERT_TRUE(wait_for([&batch_ended] { return batch_ended; }));
    ASSERT_EQ(batch_shown.size(), 2u);
    expected.insert(expected.end(), batch_shown.begin(), batch_shown.end());
    EXPECT_EQ(expected.back().verdict, QStringLiteral("没有商机"));
    const QDateTime after = QDateTime::currentDateTime();

    history->finish_recording();
    const std::vector<history::SearchRecord> records = stored_records(history_path);
    ASSERT_EQ(records.size(), expected.size());
    // Records are matched by position, so they must come back in the order of the searches: 创业,
    // 大学生创业, 网店, 加盟.
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(expected[i].keyword.toStdString());
        expect_same(records[i].found, expected[i]);
        // Milliseconds since the epoch compare the instants, whatever time zone each value is
        // expressed in.
        EXPECT_GE(records[i].searched_at.toMSecsSinceEpoch(), before.toMSecsSinceEpoch());
        EXPECT_LE(records[i].searched_at.toMSecsSinceEpoch(), after.toMSecsSinceEpoch());
        // The counts belong to the day before the search in local time: a search on 3 December has
        // count day 2 December. The conversion comes first because the UTC date can differ around
        // midnight.
        EXPECT_EQ(records[i].count_day, records[i].searched_at.toLocalTime().date().addDays(-1));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// A watched keyword the service knows nothing of is collected for the day all the same, or every collection of the
// watched keywords would search it again.
TEST_F(RecordingTest, ASearchThatAddsNoRowLeavesNoRecordAndCollectsAWatchedKeywordForTheDay) {
    {
        // The scope closes this store before the window searches and records.
        history::Store store(history_path);
        ASSERT_TRUE(succeeded(store.open()));
        ASSERT_TRUE(succeeded(store.watch(QStringLiteral("无此词"), QDateTime::currentDateTimeUtc())));
    }
    service.reply(KeywordServiceStub::statistics, R"({"status":1,"data":{}})");
    type_keyword(QStringLiteral("无此词"));
    click("按钮1");
    EXPECT_EQ(row_count(), 0);
    EXPECT_EQ(messages, QStringList{QStringLiteral("没有找到相关信息")});
    history->finish_recording();
    EXPECT_TRUE(stored_records(history_path).empty());
    {
        history::Store store(history_path);
        ASSERT_TRUE(succeeded(store.open()));
        const history::ReadResult<QStringList> left = store.watched_not_searched_on(QDate::currentDate());
        ASSERT_TRUE(left.ok());
        // 无此词 is the only watched keyword, so an empty list means it counts as searched today.
        EXPECT_EQ(left.rows(), QStringList{});
    }
    // A normal search afterwards shows that the empty answer, and the earlier finish_recording,
    // did not stop recording.
    service.reply_with_an_opportunity();
    search(QStringLiteral("创业"));
    history->finish_recording();
    std::vector<history::SearchRecord> records = stored_records(history_path);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].found.keyword, QStringLiteral("创业"));
}

// A search whose request failed shows what the window always showed for it, but it is no search of the keyword: it
// leaves no record, and a watched keyword it searched is still to be collected today.
TEST_F(RecordingTest, ASearchWhoseRequestFailedLeavesNoRecordAndDoesNotCollectAWatchedKeyword) {
    const auto body = [](const char* keyword) {
        return "word=" + QString::fromUtf8(keyword).toUtf8().toPercentEncoding().toStdString();
    };
    // The regions request carries more fields before the keyword; %5F is the encoded underscore.
    // The whole body has to match for the fault to strike.
    const auto regions_body = [&body](const char* keyword) { return "area%5Fid=&num=30&" + body(keyword); };
    const struct {
        const char* keyword;
        std::function<void()> fault;
        int rows; // what the window shows for it
    } cases[] = {
        {"统计被截断", [&] { service.cut_off(KeywordServiceStub::statistics, body("统计被截断")); }, 1},
        {"地区被截断", [&] { service.cut_off(KeywordServiceStub::regions, regions_body("地区被截断")); }, 1},
        {"类似出错", [&] { service.fail(KeywordServiceStub::similar, body("类似出错"), 500); }, 1},
        {"无此词被截断",
         [&] {
             // The statistics answer is the same empty one as in the test above, but here another
             // request of the search fails, and that is enough to keep the keyword uncollected.
             service.reply_to(KeywordServiceStub::statistics, body("无此词被截断"), R"({"status":1,"data":{}})");
             service.cut_off(KeywordServiceStub::regions, regions_body("无此词被截断"));
         },
         0},
        // Last: the service stays away.
        {"服务不可达", [&] { service.server.stop(); }, 0},
    };
    QStringList watched;
    {
        history::Store store(history_path);
        ASSERT_TRUE(succeeded(store.open()));
        // Keywords are watched in the order of the cases, and the last check compares the list in
        // that same order.
        for (const auto& c : cases) {
            watched.append(QString::fromUtf8(c.keyword));
            ASSERT_TRUE(succeeded(store.watch(watched.back(), QDateTime::currentDateTimeUtc())));
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        c.fault();
        // Rows pile up over the cases, so only the difference counts: the first three add one
        // each, and the fourth goes from 3 to 3, giving 0.
        const int rows_before = row_count();
        type_keyword(QString::fromUtf8(c.keyword));
        click("按钮1");
        EXPECT_EQ(row_count() - rows_before, c.rows);
    }
    history->finish_recording();
    EXPECT_TRUE(stored_records(history_path).empty());
    history::Store store(history_path);
    ASSERT_TRUE(succeeded(store.open()));
    const history::ReadResult<QStringList> left = store.watched_not_searched_on(QDate::currentDate());
    ASSERT_TRUE(left.ok());
    EXPECT_EQ(left.rows(), watched);
}

} // namespace
