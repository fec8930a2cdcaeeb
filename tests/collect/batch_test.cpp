#include "collect/batch_dialog.h"
#include "collect_fixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>

#include <functional>

namespace {

using Requests = std::vector<std::pair<std::string, std::string>>;

const QStringList keywords = {"创业", "网店", "测试", "加盟", "培训"};
// The same five, typed as a user might: surrounding spaces, a blank line, a repeat, a tab left by a spreadsheet.
const QString typed_keywords = QStringLiteral("创业\r\n  网店 \n\n创业\n测试\n加盟\t\n培训\n");

class BatchTest : public CollectTest {
protected:
    BatchTest() {
        const QByteArray no_opportunity = QStringLiteral("测试").toUtf8().toPercentEncoding();
        service.reply_to(KeywordServiceStub::statistics, "word=" + no_opportunity.toStdString(),
                         KeywordServiceStub::statistics_reply("10", "9"));
        window->show();
    }

    // Searches each keyword from 按钮1, notes the posts and rows, then clears the window and the notes.
    void search_one_by_one(const QStringList& some_keywords) {
        for (const QString& keyword : some_keywords) {
            type_keyword(keyword);
            click("按钮1");
        }
        single_posts = service.requests();
        for (int i = 0; i < row_count(); ++i)
            single_rows.append(row(i));
        click("按钮2");
        service.forget_requests();
        messages.clear();
    }

    collect::BatchDialog* open_batch_dialog() {
        QLineEdit* keyword_box = control<QLineEdit>("编辑框1");
        const QStringList menu = use_context_menu(keyword_box, {10, 10}, QStringLiteral("批量采集…"));
        EXPECT_GT(menu.size(), 3);
        EXPECT_EQ(menu.mid(menu.size() - 2), QStringList({"", "批量采集…"}));
        return window->findChild<collect::BatchDialog*>();
    }

    template <typename Control> Control* in_dialog(collect::BatchDialog* dialog, const char* name) {
        return find_control<Control>(dialog, name);
    }

    void start_batch(collect::BatchDialog* dialog) {
        in_dialog<QPlainTextEdit>(dialog, "keyword_lines")->setPlainText(typed_keywords);
        in_dialog<QSpinBox>(dialog, "pause_seconds")->setValue(0);
        QTest::mouseClick(in_dialog<QPushButton>(dialog, "start"), Qt::LeftButton);
    }

    QList<QStringList> rows() const {
        QList<QStringList> texts;
        for (int i = 0; i < row_count(); ++i)
            texts.append(row(i));
        return texts;
    }

    Requests single_posts;
    QList<QStringList> single_rows;
};

TEST_F(BatchTest, FiveKeywordsSendThePostsOfFiveSingleSearchesAndExportTheirRecords) {
    search_one_by_one(keywords);
    ASSERT_EQ(single_rows.size(), 5);
    collect::BatchDialog* dialog = open_batch_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(in_dialog<QSpinBox>(dialog, "pause_seconds")->value(), 2);
    auto* progress = in_dialog<QProgressBar>(dialog, "progress");
    QStringList captions; // as the progress bar shows them while each search runs
    QObject::connect(&dialog->batch(), &collect::KeywordBatch::keyword_starting, dialog,
                     [&captions, progress] { captions.append(progress->text()); });
    start_batch(dialog);
    QLabel* counts = in_dialog<QLabel>(dialog, "counts");
    ASSERT_TRUE(wait_for([counts] { return counts->text().startsWith(QStringLiteral("完成")); }));

    EXPECT_EQ(counts->text(), QStringLiteral("完成：5 个关键字，4 个蕴含商机"));
    EXPECT_EQ(service.requests(), single_posts);
    EXPECT_EQ(rows(), single_rows);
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
    EXPECT_EQ(file_bytes(chosen_export_path), fixture_bytes("batch.csv"));
    ASSERT_EQ(proposed_export_paths.size(), 1);
    EXPECT_TRUE(QFileInfo(proposed_export_paths[0]).fileName().startsWith(QStringLiteral("批量采集_")));
}

TEST_F(BatchTest, StoppingAfterTheSecondKeywordStopsBeforeTheThird) {
    search_one_by_one(keywords.mid(0, 2));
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
        click("按钮2");
        service.forget_requests();
        window->show();
        collect::BatchDialog* dialog = open_batch_dialog();
        // The earliest moment a user could act: the second search has just ended.
        const QMetaObject::Connection stopper =
            QObject::connect(&dialog->batch(), &collect::KeywordBatch::keyword_done, dialog, [&c, dialog] {
                if (dialog->batch().records().size() == 2)
                    c.stop(dialog);
            });
        start_batch(dialog);
        ASSERT_TRUE(wait_for([dialog] { return !dialog->batch().running(); }));
        QObject::disconnect(stopper);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(service.requests(), single_posts);
        EXPECT_EQ(rows(), single_rows);
        EXPECT_EQ(in_dialog<QLabel>(dialog, "counts")->text(), QStringLiteral("已停止：2 个关键字，2 个蕴含商机"));
        EXPECT_EQ(in_dialog<QProgressBar>(dialog, "progress")->text(), QStringLiteral("第 2 / 5 个：网店"));
        EXPECT_TRUE(in_dialog<QPushButton>(dialog, "start")->isEnabled());
        EXPECT_TRUE(messages.isEmpty());
    }
}

TEST_F(BatchTest, DuringThePauseTheProgressShowsTheKeywordJustDone) {
    collect::BatchDialog* dialog = open_batch_dialog();
    in_dialog<QPlainTextEdit>(dialog, "keyword_lines")->setPlainText(typed_keywords);
    in_dialog<QSpinBox>(dialog, "pause_seconds")->setValue(600);
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "start"), Qt::LeftButton);
    QLabel* counts = in_dialog<QLabel>(dialog, "counts");
    ASSERT_TRUE(wait_for([counts] { return counts->text() == QStringLiteral("已完成 1 个，蕴含商机 1 个"); }))
        << counts->text().toStdString();
    EXPECT_EQ(in_dialog<QProgressBar>(dialog, "progress")->text(), QStringLiteral("第 1 / 5 个：创业"));
    EXPECT_EQ(in_dialog<QProgressBar>(dialog, "progress")->value(), 1);
    EXPECT_EQ(row_count(), 1);
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "stop"), Qt::LeftButton);
    EXPECT_FALSE(dialog->batch().running());
}

TEST_F(BatchTest, NothingToSearchSaysSoInTheDialog) {
    collect::BatchDialog* dialog = open_batch_dialog();
    in_dialog<QPlainTextEdit>(dialog, "keyword_lines")->setPlainText(QStringLiteral(" \n\t\n"));
    QTest::mouseClick(in_dialog<QPushButton>(dialog, "start"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(in_dialog<QLabel>(dialog, "counts")->text(), QStringLiteral("请输入需要采集的关键字"));
    EXPECT_FALSE(dialog->batch().running());
    EXPECT_TRUE(service.requests().empty());
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
