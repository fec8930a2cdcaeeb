/*
 * Drives the batch dialog through its controls against a stub keyword service, and checks the
 * posts sent, the table, the status texts, the completed searches and the files written. The
 * fixture opens the dialog from the keyword box's context menu; some tests first search the same
 * keywords singly, so that the batch can be compared with the result. A batch advances through the
 * event loop, so a test starts it and then waits on running(), the counts label or the posts
 * before reading anything. Later tests work on a finished batch: negative words and groups, the
 * demand map, and the report, which is written in the background.
 */
#include "collect/batch_dialog.h"
#include "collect/demand_map_dialog.h"
#include "collect/roots_panel.h"
#include "collect_fixture.h"
#include "demand_map/province_tiles.h"
#include "word_book/word_book.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QXmlStreamReader>

#include <QHideEvent>

#include <chrono>
#include <functional>
#include <map>

namespace {

using Requests = std::vector<std::pair<std::string, std::string>>;

// The order matters, since posts and rows are compared in sequence. The fixture makes 测试 the one
// without an opportunity, hence the 4 out of 5 in the expected texts.
const QStringList keywords = {"创业", "网店", "测试", "加盟", "培训"};
// The same five, typed as a user might: surrounding spaces, a blank line, a repeat, a tab left by a spreadsheet.
const QString typed_keywords = QStringLiteral("创业\r\n  网店 \n\n创业\n测试\n加盟\t\n培训\n");

// The texts of a report's elements named `name`, read as a parser reads the file.
QStringList report_texts(const QString& path, const QString& name) {
    QFile file(path);
    // A file that can't be opened yields one telling text instead of an empty list, so a failed
    // comparison shows the cause.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("（无法打开）")};
    QXmlStreamReader xml(file.readAll());
    QStringList texts;
    // readElementText() reads on to the matching end tag and includes the text of nested elements,
    // so a cell with markup inside still gives one entry.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name)
            texts.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
    // A parse error becomes an extra entry, so a comparison of the whole list also checks that the
    // report is well-formed XML.
    if (xml.hasError())
        texts.append(xml.errorString());
    return texts;
}

class BatchTest : public CollectTest {
protected:
    // Sets up the stub's answer before any search can run. A post is matched by its body, where
    // the keyword stands percent-encoded as UTF-8.
    BatchTest() {
        const QByteArray no_opportunity = QStringLiteral("测试").toUtf8().toPercentEncoding();
        service.reply_to(KeywordServiceStub::statistics, "word=" + no_opportunity.toStdString(),
                         KeywordServiceStub::statistics_reply("10", "9"));
        window->show();
    }

    // Searches each keyword from 按钮1, notes the posts and rows, then clears the window and the notes.
    void search_one_by_one(const QStringList& some_keywords) {
        // Produces the baseline that a batch is measured against. Rows are appended, never
        // cleared, so call it once per test.
        for (const QString& keyword : some_keywords) {
            type_keyword(keyword);
            click("按钮1");
        }
        // Copied before the stub is told to forget its requests below; after that the posts of the
        // single searches would be gone.
        single_posts = service.requests();
        for (int i = 0; i < row_count(); ++i)
            single_rows.append(row(i));
        click("按钮2");
        service.forget_requests();
        messages.clear();
        completed.clear();
    }

    // Opens the dialog the way a user does and checks the menu on the way. The result is null if
    // no dialog appeared.
    collect::BatchDialog* open_batch_dialog() {
        QLineEdit* keyword_box = control<QLineEdit>("编辑框1");
        const QStringList menu = use_context_menu(keyword_box, {10, 10}, QStringLiteral("批量采集…"));
        // More than three entries means that others stand before the separator and the two added
        // here. The separator reads as an empty text.
        EXPECT_GT(menu.size(), 3);
        EXPECT_EQ(menu.mid(menu.size() - 3), QStringList({"", "批量采集…", "挖掘长尾词…"}));
        return window->findChild<collect::BatchDialog*>();
    }

    template <typename Control> Control* in_dialog(collect::BatchDialog* dialog, const char* name) {
        return find_control<Control>(dialog, name);
    }

    // Returns as soon as the button is clicked, while the batch still runs; the caller has to
    // wait. A pause of 0 spares the test the seconds between keywords.
    void start_batch(collect::BatchDialog* dialog) {
        in_dialog<QPlainTextEdit>(dialog, "keyword_lines")->setPlainText(typed_keywords);
        in_dialog<QSpinBox>(dialog, "pause_seconds")->setValue(0);
        QTest::mouseClick(in_dialog<QPushButton>(dialog, "start"), Qt::LeftButton);
    }

    // The rows of the dialog's own table.
    // The results view's columns, before 分组.
    static constexpr int result_columns = 4;

    // Leaves out the group column, so that the rows compare directly with those of the main
    // window. A cell without an item reads as empty, and hidden rows are included.
    QList<QStringList> dialog_rows(collect::BatchDialog* dialog) {
        const auto* table = in_dialog<QTableWidget>(dialog, "results");
        QList<QStringList> texts;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < result_columns; ++column)
                cells.append(table->item(row, column) ? table->item(row, column)->text() : QString());
            texts.append(cells);
        }
        return texts;
    }

    // Writes `bytes` to the file `name` in a temporary folder and has the file chooser answer its path.
    QString choose_file_with(const char* name, const QByteArray& bytes) {
        // The path is set even before the file is written, and must be set before the import
        // button is clicked, since the chooser's answer comes from it.
        chosen_keyword_file = files.filePath(QString::fromUtf8(name));
        QFile file(chosen_keyword_file);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return chosen_keyword_file;
    }

    // Filled by search_one_by_one() and left empty in tests that don't call it.
    Requests single_posts;
    QList<QStringList> single_rows;
    // Lives as long as the test, so paths handed to a chooser stay valid until its end.
    QTemporaryDir files;
};

TEST_F(BatchTest, FiveKeywordsSendThePostsOfFiveSingleSearchesAndExportTheirRecords) {
    search_one_by_one(keywords);
    ASSERT_EQ(single_rows.size(), 5);
    collect::BatchDialog* dialog = open_batch_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(in_dialog<QSpinBox>(dialog, "pause_seconds")->value(), 2);
    auto* progress = in_dialog<QProgressBar>(dialog, "progress");
    // Collected from the signal, because a check after the batch would find just the last caption.
    QStringList captions; // as the progress bar shows them while each search runs
    QObject::connect(&dialog->batch(), &collect::KeywordBatch::keyword_starting, dialog,
                     [&captions, progress] { captions.append(progress->text()); });
    start_batch(dialog);
    QLabel* counts = in_dialog<QLabel>(dialog, "counts");
    ASSERT_TRUE(wait_for([counts] { return counts->text().startsWith(QStringLiteral("完成")); }));

    EXPECT_EQ(counts->text(), QStringLiteral("完成：5 个关键字，4 个蕴含商机"));
    // Compares number, order and content of the posts: the blank line, the repeat and the stray
    // spaces in the typed list must not cause any extra or different one.
    EXPECT_EQ(service.requests(), single_posts);
    EXPECT_EQ(dialog_rows(dialog), single_rows);
    // The batch's rows are its own: the window's keyword box and results view are as they were.
    EXPECT_EQ(row_count(), 0);
    EXPECT_TRUE(control<QLineEdit>("编辑框1")->text().isEmpty());
    // A keyword without an opportunity is still a completed search, so all 5 are reported, not 4.
    EXPECT_EQ(completed.size(), 5u);
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_EQ(captions.size(), 5);
    EXPECT_EQ(captions[0], QStringLiteral("第 1 / 5 个：创业"));
    EXPECT_EQ(progress->value(), 5);
    EXPECT_EQ(progress->text(), QStringLiteral("第 5 / 5 个：培训"));

    QTemporaryDir folder;
    chosen_export_path = folder.filePath(QStringLiteral("批量.csv"));
    auto* export_button = in_dialog<QPushButton>(dialog, "export");
    ASSERT_TRUE(export_button->isEnabled());
    QTest::mouseClick(export_button, Qt::LeftButton);
    // Compared byte for byte, so encoding, line ends and column order count as well as the text.
    EXPECT_EQ(file_bytes(chosen_export_path), fixture_bytes("batch.csv"));
    ASSERT_EQ(proposed_export_paths.size(), 1);
    EXPECT_TRUE(QFileInfo(proposed_export_paths[0]).fileName().startsWith(QStringLiteral("批量采集_")));
}

TEST_F(BatchTest, StoppingAfterTheSecondKeywordStopsBeforeTheThird) {
    search_one_by_one(keywords.mid(0, 2));
    // Each way of stopping runs through the same checks. std::function is needed because some of
    // the lambdas capture the fixture.
    const struct {
        const char* how;
        std::function<void(collect::BatchDialog*)> stop;
    } cases[] = {
        {"停止",
         [this](collect::BatchDialog* dialog) {
             QTest::mouseClick(in_dialog<QPushButton>(dialog, "stop"), Qt::LeftButton);
         }},
        {"closing the dialog", [](collect::BatchDialog* dialog) { dialog->close(); }},
        {"closing the window", [this](collect::BatchDialog*) { window->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The cases share one window, so the traces of the previous one are cleared first. Showing
        // it again is needed after a case that closed it.
        click("按钮2");
        service.forget_requests();
        window->show();
        collect::BatchDialog* dialog = open_batch_dialog();
        // The earliest moment a user could act: the second search has just ended.
        const QMetaObject::Connection stopper =
            QObject::connect(&dialog->batch(), &collect::KeywordBatch::keyword_done, dialog, [&c, dialog] {
                // Acts from inside the signal, before the batch can go on to the third keyword. At
                // 1 outcome nothing happens, at 2 the stop comes.
                if (dialog->batch().outcomes().size() == 2)
                    c.stop(dialog);
            });
        start_batch(dialog);
        ASSERT_TRUE(wait_for([dialog] { return !dialog->batch().running(); }));
        // The connection is dropped so that this case's stop can't fire again in a later one.
        QObject::disconnect(stopper);
        // Turns the event loop a few times: a third search that was already scheduled would start
        // now and show up among the posts.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(service.requests(), single_posts);
        EXPECT_EQ(dialog_rows(dialog), single_rows);
        EXPECT_EQ(in_dialog<QLabel>(dialog, "counts")->text(), QStringLiteral("已停止：2 个关键字，2 个蕴含商机"));
        // The progress keeps the last keyword searched and the full total, although three keywords
        // were never tried.
        EXPECT_EQ(in_dialog<QProgressBar>(dialog, "progress")->text(), QStringLiteral("第 2 / 5 个：网店"));
        EXPECT_TRUE(in_dialog<QPushButton>(dialog, "start")->isEnabled());
        EXPECT_TRUE(messages.isEmpty());
    }
}

TEST_F(BatchTest, DuringThePauseTheProgressShowsTheKeywordJustDone) {
    collect::BatchDialog* dialog = open_batch_dialog();
    in_dialog<QPlainTextEdit>(dialog, "keyword_lines")->setPlainText(typed_keywords);
    // A pause far longer than the test holds the batch between the first and second keyword while
    // the dialog is read.
    in_dialog<QSpinBox>(dialog, "pause_seconds")->setValue(600);
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "start"), Qt::LeftButton);
    QLabel* counts = in_dialog<QLabel>(dialog, "counts");
    ASSERT_TRUE(wait_for([counts] { return counts->text() == QStringLiteral("已完成 1 个，蕴含商机 1 个"); }))
        << counts->text().toStdString();
    EXPECT_EQ(in_dialog<QProgressBar>(dialog, "progress")->text(), QStringLiteral("第 1 / 5 个：创业"));
    EXPECT_EQ(in_dialog<QProgressBar>(dialog, "progress")->value(), 1);
    EXPECT_EQ(dialog_rows(dialog).size(), 1);
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "stop"), Qt::LeftButton);
    // Checked straight after the click: stopping must cut the pause short, not wait for it to run
    // out.
    EXPECT_FALSE(dialog->batch().running());
}

TEST_F(BatchTest, NothingToSearchSaysSoInTheDialog) {
    collect::BatchDialog* dialog = open_batch_dialog();
    // Lines of spaces and tabs count as no keyword, so this is the same as an empty list.
    in_dialog<QPlainTextEdit>(dialog, "keyword_lines")->setPlainText(QStringLiteral(" \n\t\n"));
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "start"), Qt::LeftButton);
    // Gives a batch that had started by mistake the chance to run before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(in_dialog<QLabel>(dialog, "counts")->text(), QStringLiteral("请输入需要采集的关键字"));
    EXPECT_FALSE(dialog->batch().running());
    EXPECT_TRUE(service.requests().empty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BatchTest, ImportAppendsTheNewKeywordsOfAFileAndTheBatchSearchesThem) {
    collect::BatchDialog* dialog = open_batch_dialog();
    auto* keyword_lines = in_dialog<QPlainTextEdit>(dialog, "keyword_lines");
    // The space before 网店 tests that entries are compared trimmed: the file's 网店 must be
    // recognised as already listed, and the user's line must stay as typed.
    keyword_lines->setPlainText(QStringLiteral("创业\n 网店"));
    // As Excel saves a column as CSV on Chinese Windows: GBK, a heading, the rest of the row beside each keyword.
    const QByteArray gbk_csv = "\xB9\xD8\xBC\xFC\xD7\xD6,\xB1\xB8\xD7\xA2\r\n" // 关键字,备注
                               "\xCD\xF8\xB5\xEA,x\r\n"                        // 网店 (in the list)
                               "\"\xB2\xE2\xCA\xD4\",\"a,\r\nb\"\r\n"          // "测试","a,<CRLF>b"
                               "\r\n"                                          // a blank row
                               "\xBC\xD3\xC3\xCB,y\r\n\xB2\xE2\xCA\xD4,z\r\n"; // 加盟, 测试 again
    // The suffix is in capitals, so it must be recognised whatever its case.
    choose_file_with("关键字列表.CSV", gbk_csv);
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "import"), Qt::LeftButton);
    // Of the file's rows, the heading is dropped, 网店 is already listed, and the quoted line break
    // does not split its row. 测试 counts once although it appears twice, which leaves 2 new
    // keywords.
    EXPECT_EQ(keyword_lines->toPlainText(), QStringLiteral("创业\n 网店\n测试\n加盟"));
    EXPECT_EQ(in_dialog<QLabel>(dialog, "counts")->text(), QStringLiteral("已导入 2 个关键字"));
    EXPECT_TRUE(messages.isEmpty());

    // A text file in UTF-16 after a list that ends with its line end: nothing new but 培训.
    choose_file_with("more.txt", QByteArray("\xFF\xFE\x1B\x52\x1A\x4E\r\0\n\0\xF9\x57\xAD\x8B", 14)); // 创业, 培训
    // The list now ends with a line end, and the import must not add a second one: no blank line
    // may appear before 培训.
    keyword_lines->setPlainText(keyword_lines->toPlainText() + u'\n');
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "import"), Qt::LeftButton);
    EXPECT_EQ(keyword_lines->toPlainText(), QStringLiteral("创业\n 网店\n测试\n加盟\n培训"));

    chosen_keyword_file.clear(); // the user cancels the file chooser
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "import"), Qt::LeftButton);
    EXPECT_EQ(keyword_lines->toPlainText(), QStringLiteral("创业\n 网店\n测试\n加盟\n培训"));

    in_dialog<QSpinBox>(dialog, "pause_seconds")->setValue(0);
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "start"), Qt::LeftButton);
    ASSERT_TRUE(wait_for([dialog] { return !dialog->batch().running(); }));
    // The batch gets the trimmed keyword, although the box still holds it with its leading space.
    EXPECT_EQ(dialog->batch().keywords(), QStringList({"创业", "网店", "测试", "加盟", "培训"}));
    EXPECT_EQ(dialog_rows(dialog).size(), 5);
}

TEST_F(BatchTest, ARefusedFileLeavesTheDialogAsItWasAndSaysWhy) {
    // One byte over the limit, the smallest size to be refused. Its content is plain text, so the
    // size is the sole reason.
    QByteArray too_large(collect::largest_keyword_file + 1, 'a');
    const struct {
        const char* name;
        // A QByteArray can be given an explicit length: the picture's 16 bytes include null bytes,
        // at which a plain C string would end.
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"picture.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "这不是文本文件（含有空字节）"},
        {"broken.txt", "\xB4\xB4\xD2\xB5\xFF\xFF",
         "无法识别文件的编码，请保存为 UTF-8、UTF-16 或 GBK（ANSI）编码的文本"},
        {"large.txt", too_large, "文件大于 16 MB，不像是关键字列表"},
    };
    collect::BatchDialog* dialog = open_batch_dialog();
    auto* keyword_lines = in_dialog<QPlainTextEdit>(dialog, "keyword_lines");
    keyword_lines->setPlainText(typed_keywords);
    // Read back from the control, which turns \r\n into \n; comparing with the typed constant
    // would fail without any import.
    const QString text_before = keyword_lines->toPlainText();
    QLabel* counts = in_dialog<QLabel>(dialog, "counts");
    // Stands in for the result of an earlier batch, to show that a refused import doesn't
    // overwrite it.
    counts->setText(QStringLiteral("完成：5 个关键字，4 个蕴含商机"));
    const auto import_is_refused = [&](const QString& path, const QString& reason) {
        // Cleared for each import, so the comparison below demands exactly one message, from this
        // import.
        messages.clear();
        QTest::mouseClick(in_dialog<QPushButton>(dialog, "import"), Qt::LeftButton);
        EXPECT_EQ(messages, QStringList{QStringLiteral("无法导入文件“") + QDir::toNativeSeparators(path) +
                                        QStringLiteral("”：") + reason + QStringLiteral("。")});
        EXPECT_EQ(keyword_lines->toPlainText(), text_before);
        EXPECT_EQ(counts->text(), QStringLiteral("完成：5 个关键字，4 个蕴含商机"));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        import_is_refused(choose_file_with(c.name, c.bytes), QString::fromUtf8(c.reason));
    }
    // A path that is never written, as when a file vanishes after being chosen.
    chosen_keyword_file = files.filePath(QStringLiteral("不存在.txt"));
    import_is_refused(chosen_keyword_file, QStringLiteral("文件不存在"));
    EXPECT_TRUE(service.requests().empty());
}

// A keyword whose search fails is a failure, not a keyword without data: its row says why, the history and the
// export leave it out, the counts name it; the keywords after it are searched.
TEST_F(BatchTest, AFailedSearchIsShownAsAFailureAndKeptOutOfTheHistoryAndTheExport) {
    // Encoded as it appears in the post, since the stub picks the post to fail by its text.
    const std::string word = QStringLiteral("网店").toUtf8().toPercentEncoding().toStdString();
    service.fail(KeywordServiceStub::statistics, "word=" + word, 503);
    collect::BatchDialog* dialog = open_batch_dialog();
    in_dialog<QPlainTextEdit>(dialog, "keyword_lines")->setPlainText(QStringLiteral("创业\n网店\n加盟"));
    in_dialog<QSpinBox>(dialog, "pause_seconds")->setValue(0);
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "start"), Qt::LeftButton);
    ASSERT_TRUE(wait_for([dialog] { return !dialog->batch().running(); }));

    const QList<QStringList> rows = dialog_rows(dialog);
    ASSERT_EQ(rows.size(), 3);
    // The keyword stays, the two cells after it are blank, and the reason with its HTTP status
    // takes the last one.
    EXPECT_EQ(rows[1], QStringList({"网店", "", "", "失败：关键字统计请求失败：HTTP 503"}));
    EXPECT_EQ(rows[2][0], QStringLiteral("加盟"));
    // The failed keyword is still among the 3, but has its own count beside the 2 with an
    // opportunity.
    EXPECT_EQ(in_dialog<QLabel>(dialog, "counts")->text(), QStringLiteral("完成：3 个关键字，2 个蕴含商机，1 个失败"));
    // The second completed search is 加盟, not 网店: the failure was passed over and the batch went
    // on.
    ASSERT_EQ(completed.size(), 2u);
    EXPECT_EQ(completed[1].keyword, QStringLiteral("加盟"));
    QTemporaryDir folder;
    chosen_export_path = folder.filePath(QStringLiteral("批量.csv"));
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "export"), Qt::LeftButton);
    const QString exported = QString::fromUtf8(file_bytes(chosen_export_path));
    // Three line ends: the header and the two keywords that succeeded.
    EXPECT_EQ(exported.count(QStringLiteral("\r\n")), 3) << exported.toStdString();
    EXPECT_FALSE(exported.contains(QStringLiteral("网店")));
}

// What a user meets with a distant service: the window answers throughout, and 停止 ends a post under way
// instead of waiting for its reply. The bounds are far from what a held window or a waited-for post would show
// (a whole reply delay), so that a busy machine does not fail them.
TEST_F(BatchTest, WithASlowServiceTheWindowAnswersAndStopEndsThePostUnderWay) {
    constexpr std::chrono::milliseconds reply_delay{1500};
    service.delay_replies(reply_delay);
    collect::BatchDialog* dialog = open_batch_dialog();
    in_dialog<QPlainTextEdit>(dialog, "keyword_lines")->setPlainText(QStringLiteral("创业\n网店"));
    in_dialog<QSpinBox>(dialog, "pause_seconds")->setValue(0);

    // A 10 ms timer can fire only while the event loop runs, so the longest time between two ticks
    // is the longest time the window was held. The limit is 750 ms, half of one reply delay.
    QElapsedTimer since_tick;
    qint64 longest_gap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { longest_gap = std::max(longest_gap, since_tick.restart()); });
    ticker.start(10);
    // Started before the event loop gets to run, so the first tick finds a valid start time to
    // measure from.
    since_tick.start();
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "start"), Qt::LeftButton);
    // When the third post has arrived, its reply is still being held back, so the click below
    // meets a request that is under way.
    ASSERT_TRUE(wait_for([this] { return service.requests().size() >= 3; }));
    EXPECT_LT(longest_gap, reply_delay.count() / 2);

    QElapsedTimer stopping;
    stopping.start();
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "stop"), Qt::LeftButton);
    // False immediately after the click, without another turn of the event loop.
    EXPECT_FALSE(dialog->batch().running());
    EXPECT_LT(stopping.elapsed(), reply_delay.count() / 2);
    // The keyword that was cut off counts neither as done nor as failed, and leaves no completed
    // search.
    EXPECT_EQ(in_dialog<QLabel>(dialog, "counts")->text(), QStringLiteral("已停止：0 个关键字，0 个蕴含商机"));
    EXPECT_TRUE(completed.empty());
}

// Only closing stops a batch: a window manager hides a minimised dialog, and the batch goes on. The dialog opens
// with the keyboard in its keyword list, and a screen reader finds every control by a name.
TEST_F(BatchTest, HidingTheDialogAsAMinimiseDoesNotStopTheBatch) {
    collect::BatchDialog* dialog = open_batch_dialog();
    EXPECT_EQ(dialog->focusWidget(), in_dialog<QPlainTextEdit>(dialog, "keyword_lines"));
    EXPECT_EQ(controls_without_a_name(dialog), QStringList());
    in_dialog<QPlainTextEdit>(dialog, "keyword_lines")->setPlainText(QStringLiteral("创业\n网店"));
    in_dialog<QSpinBox>(dialog, "pause_seconds")->setValue(0);
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "start"), Qt::LeftButton);
    dialog->setWindowState(Qt::WindowMinimized);
    // The hide event is sent by hand, so the test doesn't depend on what the window manager does
    // with a minimised dialog.
    QHideEvent hidden;
    QCoreApplication::sendEvent(dialog, &hidden);
    // Still running right after the event; the wait below then shows that it also gets to its end
    // by itself.
    EXPECT_TRUE(dialog->batch().running());
    ASSERT_TRUE(wait_for([dialog] { return !dialog->batch().running(); }));
    EXPECT_EQ(in_dialog<QLabel>(dialog, "counts")->text(), QStringLiteral("完成：2 个关键字，2 个蕴含商机"));
}

// 采集关注的关键字 while a batch runs leaves the batch alone and says why nothing else started.
TEST_F(BatchTest, CollectingWhileABatchRunsSaysSo) {
    collect::BatchDialog* dialog = open_batch_dialog();
    in_dialog<QPlainTextEdit>(dialog, "keyword_lines")->setPlainText(typed_keywords);
    // The long pause keeps the batch running while the second collection is asked for.
    in_dialog<QSpinBox>(dialog, "pause_seconds")->setValue(600);
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "start"), Qt::LeftButton);
    window->collection().collect_keywords({QStringLiteral("关注")});
    EXPECT_EQ(messages, QStringList{QStringLiteral("批量采集正在进行：请等它完成或停止后再采集。")});
    // The five keywords are unchanged: the new one was neither added to the list nor put in its
    // place.
    EXPECT_EQ(dialog->batch().keywords(), keywords);
    // Ends the pause, so that no batch is left waiting when the fixture is taken down.
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "stop"), Qt::LeftButton);
}

} // namespace

namespace {

// The batch's 词根 panel works on the dialog's own table: a negative word hides its rows and keeps them out of the
// export, a group names the rest.
TEST_F(BatchTest, NegativeWordsAndGroupsApplyToTheBatchsTable) {
    collect::BatchDialog* dialog = open_batch_dialog();
    ASSERT_NE(dialog, nullptr);
    start_batch(dialog);
    QLabel* counts = in_dialog<QLabel>(dialog, "counts");
    ASSERT_TRUE(wait_for([counts] { return counts->text().startsWith(QStringLiteral("完成")); }));
    auto* panel = dialog->findChild<collect::RootsPanel*>();
    ASSERT_NE(panel, nullptr);
    // The word book loads in the background. Waiting first keeps a late load from getting in the
    // way of the lists set next.
    panel->word_book().wait_until_loaded();
    // The first list holds the negative words, the third the groups; the middle one is left empty.
    panel->word_book().set_lists({{QStringLiteral("测试")}, {}, {QStringLiteral("加盟")}});

    auto* table = in_dialog<QTableWidget>(dialog, "results");
    // Gives the visible rows as "keyword:group", such as "加盟:加盟". Column result_columns, index 4,
    // is the group column just past those dialog_rows() reads.
    const auto shown = [table] {
        QStringList rows;
        for (int row = 0; row < table->rowCount(); ++row)
            if (!table->isRowHidden(row))
                rows.append(table->item(row, 0)->text() + u':' + table->item(row, result_columns)->text());
        return rows;
    };
    // The keywords are split again off the window's thread: the table follows a moment later.
    EXPECT_TRUE(wait_for([&shown] {
        return shown() == QStringList({QStringLiteral("创业:其他"), QStringLiteral("网店:其他"),
                                       QStringLiteral("加盟:加盟"), QStringLiteral("培训:其他")});
    })) << shown().join(u' ').toStdString();

    QTemporaryDir folder;
    chosen_export_path = folder.filePath(QStringLiteral("批量.csv"));
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "export"), Qt::LeftButton);
    const QByteArray exported = file_bytes(chosen_export_path);
    EXPECT_FALSE(exported.contains(QStringLiteral("测试").toUtf8()));
    EXPECT_TRUE(exported.contains(QStringLiteral(",加盟\r\n").toUtf8())) << "the group at the end of its row";
    EXPECT_EQ(exported.count('\n'), 5); // the header and four keywords

    // The report, and a section of its own for each group.
    chosen_export_path = folder.filePath(QStringLiteral("批量.html"));
    // The report button asks for its path like the export does, so the suffix is changed to .html
    // beforehand.
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "report"), Qt::LeftButton);
    ASSERT_TRUE(wait_for([this] { return QFile::exists(chosen_export_path); }));
    // The first heading counts the 4 rows left after the negative word. The group 加盟 gets its own
    // section, while the rows under 其他 get none.
    EXPECT_EQ(report_texts(chosen_export_path, QStringLiteral("h2")),
              QStringList({QStringLiteral("批量采集的 4 个关键字"), QStringLiteral("分组「加盟」的 1 个关键字")}));
    EXPECT_FALSE(report_texts(chosen_export_path, QStringLiteral("td")).contains(QStringLiteral("测试")));
}

} // namespace

namespace {

// The regions' volumes of the rows, summed by the region's tile (or its name when it has none).
std::map<QString, qint64> summed_volumes(const std::vector<search::SearchOutcome>& outcomes,
                                         const std::vector<int>& rows) {
    // Computes the expected map independently from the raw outcomes, so it can be held against
    // what the dialog displays.
    std::map<QString, qint64> sums;
    for (const int row : rows) {
        const search::Findings& found = outcomes.at(std::size_t(row)).findings;
        // A region and its volume share an index. If the lists differ in length, the surplus
        // entries have no partner and are left out.
        for (qsizetype i = 0; i < std::min(found.regions.size(), found.volumes.size()); ++i) {
            const std::optional<std::size_t> tile = demand_map::tile_of(found.regions[i]);
            // A new key starts at 0, so volumes add up across keywords: 100 and 250 for regions on
            // the same tile give 350 under its name. Text that is not a number adds 0.
            sums[tile ? demand_map::province_tiles()[*tile].name : found.regions[i]] += found.volumes[i].toLongLong();
        }
    }
    return sums;
}

// Reads the dialog's data table, name in the first column and volume in the second. Being a map,
// the result does not depend on how the table is sorted.
std::map<QString, qint64> map_volumes(const collect::DemandMapDialog* map) {
    const QAbstractItemModel* model = find_control<QTableView>(map, "需求数据")->model();
    std::map<QString, qint64> shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown[model->index(row, 0).data().toString()] = model->index(row, 1).data().toLongLong();
    return shown;
}

} // namespace

// 需求地图… sums the regions of the selected keywords found, or of every one shown when none is selected, and says
// how many went into it.
TEST_F(BatchTest, TheDemandMapSumsTheSelectedKeywordsOrAll) {
    collect::BatchDialog* dialog = open_batch_dialog();
    ASSERT_NE(dialog, nullptr);
    auto* open_map = in_dialog<QPushButton>(dialog, "demand_map");
    // Without any outcome there is nothing to sum, so the button starts disabled; it must be
    // enabled once the batch is complete.
    EXPECT_FALSE(open_map->isEnabled());
    start_batch(dialog);
    QLabel* counts = in_dialog<QLabel>(dialog, "counts");
    ASSERT_TRUE(wait_for([counts] { return counts->text().startsWith(QStringLiteral("完成")); }));
    ASSERT_TRUE(open_map->isEnabled());
    const std::vector<search::SearchOutcome>& outcomes = dialog->batch().outcomes();
    ASSERT_EQ(outcomes.size(), 5u);

    // Looks the dialog up afresh on each call, taking the last in the list of children, or null
    // when there is none.
    const auto opened = [dialog] {
        const QList<collect::DemandMapDialog*> maps = dialog->findChildren<collect::DemandMapDialog*>();
        return maps.isEmpty() ? nullptr : maps.back();
    };
    QTest::mouseClick(open_map, Qt::LeftButton);
    collect::DemandMapDialog* all = opened();
    ASSERT_NE(all, nullptr);
    // 测试 is included: it has no opportunity, but its regions count towards demand.
    EXPECT_EQ(all->demand().keywords, 5);
    EXPECT_EQ(find_control<QLabel>(all, "关键字数")->text(), QStringLiteral("汇总了 5 个关键字的需求量"));
    EXPECT_EQ(map_volumes(all), summed_volumes(outcomes, {0, 1, 2, 3, 4}));
    // Guards the comparison above, which would also hold if both sides were empty.
    EXPECT_FALSE(map_volumes(all).empty());
    all->close();
    // A closed map is destroyed a little later. Until then opened() could still find it and pass
    // it off as the next one.
    ASSERT_TRUE(wait_for([&] { return opened() == nullptr; }));

    auto* table = in_dialog<QTableWidget>(dialog, "results");
    // In this mode the second selectRow() adds to the first instead of replacing it, so rows 1 and
    // 3 are both selected.
    table->setSelectionMode(QAbstractItemView::MultiSelection);
    table->selectRow(1);
    table->selectRow(3);
    QTest::mouseClick(open_map, Qt::LeftButton);
    collect::DemandMapDialog* chosen = opened();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->demand().keywords, 2);
    // Rows 1 and 3 are 网店 and 加盟; the expected sums come from the same two outcomes.
    EXPECT_EQ(map_volumes(chosen), summed_volumes(outcomes, {1, 3}));
    EXPECT_EQ(controls_without_a_name(chosen), QStringList());
}

namespace {

// 导出报告… writes the keywords the table shows, their sums and their map, off the window's thread; a file that
// cannot be written says so.
TEST_F(BatchTest, TheReportHoldsTheKeywordsFoundAndAFailureToWriteItSaysSo) {
    collect::BatchDialog* dialog = open_batch_dialog();
    ASSERT_NE(dialog, nullptr);
    auto* report = in_dialog<QPushButton>(dialog, "report");
    EXPECT_FALSE(report->isEnabled());
    start_batch(dialog);
    QLabel* counts = in_dialog<QLabel>(dialog, "counts");
    ASSERT_TRUE(wait_for([counts] { return counts->text().startsWith(QStringLiteral("完成")); }));
    ASSERT_TRUE(report->isEnabled());

    chosen_export_path = files.filePath(QStringLiteral("批量.html"));
    QTest::mouseClick(report, Qt::LeftButton);
    ASSERT_FALSE(proposed_export_paths.empty());
    EXPECT_TRUE(proposed_export_paths.back().endsWith(QStringLiteral(".html")));
    // The click returns before the report is written, so the test waits for the file to appear.
    ASSERT_TRUE(wait_for([this] { return QFile::exists(chosen_export_path); }));
    EXPECT_EQ(report_texts(chosen_export_path, QStringLiteral("h2")),
              QStringList{QStringLiteral("批量采集的 5 个关键字")});
    const QStringList cells = report_texts(chosen_export_path, QStringLiteral("td"));
    for (const QString& keyword : keywords)
        EXPECT_TRUE(cells.contains(keyword)) << keyword.toStdString();
    // 测试 falls under neither figure: it has data, so it is not "nothing found", yet no
    // opportunity. That is why 4 and 0 do not add up to 5.
    EXPECT_TRUE(report_texts(chosen_export_path, QStringLiteral("p"))
                    .contains(QStringLiteral("共 5 个关键字，蕴含商机 4 个，没有找到相关信息 0 个。")));
    EXPECT_EQ(report_texts(chosen_export_path, QStringLiteral("figcaption")),
              QStringList{QStringLiteral("5 个关键字中 5 个有需求地区，地图是这 5 个关键字的需求量之和。")});
    // The pause between keywords is part of the report; start_batch() set it to 0.
    EXPECT_TRUE(report_texts(chosen_export_path, QStringLiteral("dd")).contains(QStringLiteral("0 秒")));
    EXPECT_EQ(messages, QStringList());

    // The parent folder doesn't exist, so opening the file fails whatever rights the user has. The
    // error arrives later, from the background, hence the wait for a message.
    chosen_export_path = files.filePath(QStringLiteral("没有这个文件夹/批量.html"));
    QTest::mouseClick(report, Qt::LeftButton);
    ASSERT_TRUE(wait_for([this] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{QStringLiteral("无法保存文件“") + QDir::toNativeSeparators(chosen_export_path) +
                                    QStringLiteral("”：文件夹不存在。")});

    // A report under way when the dialog goes is still written whole.
    messages.clear();
    chosen_export_path = files.filePath(QStringLiteral("关闭时.html"));
    QTest::mouseClick(report, Qt::LeftButton);
    // Deleted straight after the click, without a turn of the event loop. From here on the
    // pointers to the dialog and its controls, such as `report` and `counts`, must not be used.
    delete dialog;
    ASSERT_TRUE(wait_for([this] { return QFile::exists(chosen_export_path); }));
    // value(0) gives an empty text if the report has no heading, so the check fails normally
    // instead of indexing past the end.
    EXPECT_EQ(report_texts(chosen_export_path, QStringLiteral("h2")).value(0), QStringLiteral("批量采集的 5 个关键字"));
    EXPECT_EQ(messages, QStringList());
}

} // namespace
