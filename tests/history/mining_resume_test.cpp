#include "collect_fixture.h"
#include "history/search_history.h"
#include "mining_fixture.h"
#include "store/mining_records.h"
#include "store_fixture.h"

#include <QHideEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <chrono>
#include <future>
#include <map>
#include <thread>

namespace {

const QStringList seeds{QStringLiteral("创业"), QStringLiteral("加盟")};

// A mining window whose searches and runs go to the history in `path`, made again as after a restart.
class MiningResumeTest : public testing::Test {
protected:
    MiningResumeTest() { open_window(); }
    ~MiningResumeTest() override { close_window(); }

    // The window's searches are mining searches only, which the history records through the mining journal.
    void open_window() {
        mining = std::make_unique<MiningWindow>(standin.host());
        history::HistoryHooks hooks{
            [this] { return path; }, [this](const QString& text) { messages.append(text); },
            [](const QString&) { return true; }, [](const QString&) { return QString(); },
            [this](const QStringList& keywords) { mining->window().collection().collect_keywords(keywords); }};
        history = std::make_unique<history::SearchHistory>(std::move(hooks), &mining->window());
        mining->window().collection().keep_mining_runs_in([this] { return history->mining_journal(); });
    }

    // As the program ends: the window closes and finishes the history, then both go.
    void close_window() {
        mining->window().close();
        history->finish_recording();
        mining.reset();
        history.reset();
    }

    QPushButton* button(const char* name) const {
        return mining->dialog->findChild<QPushButton*>(QString::fromUtf8(name));
    }
    // The dialog reads the kept run off the window's thread: whether it offers one shows once the answer is in.
    bool offers_resuming() const {
        if (collect::MiningJournal* journal = history->mining_journal())
            journal->unfinished_run(); // behind the dialog's read
        QCoreApplication::processEvents();
        return button("resume_last")->isEnabled();
    }
    QString notice() const {
        const auto* label = mining->dialog->findChild<QLabel*>(QStringLiteral("notice"));
        return label->isVisible() ? label->text() : QString();
    }

    StandinService standin;
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("history.sqlite"));
    QStringList messages;
    std::unique_ptr<MiningWindow> mining;
    std::unique_ptr<history::SearchHistory> history;
};

TEST_F(MiningResumeTest, AStoppedRunGoesOnInTheNextSessionWithNothingLostOrSearchedAgain) {
    constexpr int depth = 3, limit = 80, stopped_after = 12;
    const QStringList expected = expected_mining(seeds, depth, limit);
    collect::MiningDialog* dialog = mining->open_dialog(QString());
    EXPECT_FALSE(offers_resuming());
    QObject::connect(&dialog->runner(), &collect::MiningRunner::keyword_done, dialog, [this, dialog] {
        if (dialog->runner().run().mined.size() == stopped_after)
            mining->click("stop");
    });
    ASSERT_TRUE(mining->mine(seeds, depth, limit));
    EXPECT_EQ(mining->mined_keywords(), expected.mid(0, stopped_after));
    EXPECT_TRUE(notice().isEmpty()) << notice().toStdString() << messages.join(u'\n').toStdString();
    EXPECT_TRUE(offers_resuming());

    close_window();
    open_window();
    mining->open_dialog(QStringLiteral("别的关键字"));
    QStringList searched_after_resuming;
    QObject::connect(&mining->dialog->runner(), &collect::MiningRunner::keyword_done, mining->dialog,
                     [&searched_after_resuming](const collect::MinedKeyword& mined) {
                         searched_after_resuming.append(mined.found.keyword);
                     });
    ASSERT_TRUE(offers_resuming());
    mining->click("resume_last");
    ASSERT_TRUE(mining->wait_until_ended());
    EXPECT_EQ(mining->mined_keywords(), expected);
    EXPECT_EQ(mining->column(0), expected);
    EXPECT_EQ(searched_after_resuming, expected.mid(stopped_after));
    EXPECT_EQ(mining->dialog->findChild<QSpinBox*>(QStringLiteral("depth"))->value(), depth);
    EXPECT_EQ(mining->dialog->runner().run().mined.front().found.similar.isEmpty(), false);
    EXPECT_FALSE(offers_resuming());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    close_window();
    std::map<QString, int> records;
    for (const history::SearchRecord& record : stored_records(path))
        ++records[record.found.keyword];
    // The history records the searches that added a row: not those of keywords the service knows nothing of.
    const QStringList unknown = unknown_graph_keywords();
    for (const QString& keyword : expected)
        EXPECT_EQ(records[keyword], unknown.contains(keyword) ? 0 : 1) << keyword.toStdString();
    EXPECT_EQ(records.size(), std::size_t(expected.size()));

    // A run that ended by itself is not offered again.
    open_window();
    mining->open_dialog(QString());
    EXPECT_FALSE(offers_resuming());
}

// Another instance begins a run while this one mines: this one is told once, goes on recording its searches, and
// keeps its history.
TEST_F(MiningResumeTest, ARunReplacedByAnotherInstanceIsToldOnceAndTheHistoryStaysOn) {
    collect::MiningJournal* journal = history->mining_journal();
    ASSERT_NE(journal, nullptr);
    ASSERT_TRUE(journal->begin({{seeds, 1, 10, 0}, {}, {{seeds[0], 0, {}}, {seeds[1], 0, {}}}}));
    // The journal writes on a thread of its own; its read comes after what was given before it.
    ASSERT_TRUE(journal->unfinished_run()) << "begun and kept before the other instance begins";
    history::MiningRecords other(path, {});
    ASSERT_TRUE(other.begin({{{QStringLiteral("开店")}, 1, 10, 0}, {}, {{QStringLiteral("开店"), 0, {}}}}));

    for (const QString& seed : seeds)
        EXPECT_TRUE(journal->record(
            {found(seed, QStringLiteral("20"), QStringLiteral("2"), QStringLiteral("没有商机")), 0, {}}, {}));
    ASSERT_TRUE(wait_for([this] { return !messages.isEmpty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("取代"))) << messages[0].toStdString();
    EXPECT_FALSE(history->is_off());
    EXPECT_EQ(stored_records(path).size(), 2u);
    const std::optional<collect::MiningState> kept = history::MiningRecords(path, {}).unfinished_run();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->settings.seeds, QStringList{QStringLiteral("开店")});
}

TEST_F(MiningResumeTest, WithoutAHistoryMiningWorksAndTheDialogSaysItCannotBeResumed) {
    // A file where the history's folder should be: the history cannot be opened.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    path = folder.filePath(QStringLiteral("blocker/history.sqlite"));
    ASSERT_TRUE(mining->mine({seeds.front()}, 1, 300));
    EXPECT_EQ(mining->mined_keywords(), expected_mining({seeds.front()}, 1, 300));
    EXPECT_NE(notice().indexOf(u"无法继续"), -1) << notice().toStdString();
    EXPECT_FALSE(button("resume_last")->isEnabled());
    EXPECT_FALSE(messages.isEmpty());
}

// 开始 while a run is offered for resuming asks first: 取消 keeps the kept run, 确定 replaces it.
TEST_F(MiningResumeTest, StartingANewRunAsksBeforeTheResumableOneIsReplaced) {
    collect::MiningDialog* dialog = mining->open_dialog(QString());
    QObject::connect(&dialog->runner(), &collect::MiningRunner::keyword_done, dialog, [this, dialog] {
        if (dialog->runner().run().mined.size() == 2)
            mining->click("stop");
    });
    ASSERT_TRUE(mining->mine(seeds, 2, 80));
    ASSERT_TRUE(offers_resuming());
    EXPECT_TRUE(mining->questions.isEmpty());

    mining->answer = false;
    mining->click("start");
    ASSERT_EQ(mining->questions.size(), 1);
    EXPECT_NE(mining->questions[0].indexOf(u"上次未完成的挖掘"), -1) << mining->questions[0].toStdString();
    EXPECT_FALSE(dialog->runner().running());
    EXPECT_TRUE(button("resume_last")->isEnabled());
    EXPECT_EQ(dialog->runner().run().mined.size(), 2u);

    mining->answer = true;
    mining->click("start");
    EXPECT_EQ(mining->questions.size(), 2);
    EXPECT_TRUE(dialog->runner().running());
    mining->click("stop");
}

// Only closing stops a run: a window manager hides a minimised dialog, and the run goes on. The dialog opens with
// the keyboard in its seeds, and a screen reader finds every control by a name.
// Moving the history elsewhere releases the journal of the place left, and its connection, when no run records
// there any more: moving again and again holds no more connections than the first place did.
TEST_F(MiningResumeTest, TheJournalOfAPlaceLeftIsReleased) {
    ASSERT_TRUE(mining->mine(seeds, 1, 3));
    const qsizetype connections = QSqlDatabase::connectionNames().size();
    for (int move = 1; move <= 3; ++move) {
        path = folder.filePath(QStringLiteral("history-%1.sqlite").arg(move));
        history->reopen(false);
        ASSERT_TRUE(mining->mine(seeds, 1, 3));
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), connections) << "after move " << move;
    }
    history->finish_recording(); // the journal writes on a thread of its own
    history::Store moved_to(path);
    ASSERT_TRUE(succeeded(moved_to.open()));
    EXPECT_EQ(moved_to.total_records().rows(), 3);
}

TEST_F(MiningResumeTest, AMinimisedDialogKeepsMiningAndEveryControlHasAName) {
    collect::MiningDialog* dialog = mining->open_dialog(QString());
    EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QPlainTextEdit*>(QStringLiteral("seeds")));
    EXPECT_EQ(controls_without_a_name(dialog), QStringList());
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("seeds"))->setPlainText(seeds.join(u'\n'));
    dialog->findChild<QSpinBox*>(QStringLiteral("pause_seconds"))->setValue(0);
    mining->click("start");
    dialog->setWindowState(Qt::WindowMinimized);
    QHideEvent hidden;
    QCoreApplication::sendEvent(dialog, &hidden);
    EXPECT_TRUE(dialog->runner().running());
    ASSERT_TRUE(mining->wait_until_ended());
    EXPECT_EQ(mining->mined_keywords(), expected_mining(seeds, 2, 300));
}

// The program may end without its destructors once the window has finished its history: what the mining journal
// was given is written by then, though another program held the file meanwhile.
TEST_F(MiningResumeTest, FinishingTheHistoryWaitsForTheMiningJournalsWrites) {
    collect::MiningJournal* journal = history->mining_journal();
    ASSERT_NE(journal, nullptr);
    ASSERT_TRUE(journal->begin({{seeds, 1, 10, 0}, {}, {{seeds[0], 0, {}}, {seeds[1], 0, {}}}}));
    ASSERT_FALSE(journal->unfinished_run() == std::nullopt) << "the file is made and the run kept";
    std::promise<void> held;
    std::thread holder([this, &held] {
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            database.setDatabaseName(path);
            database.open();
            QSqlQuery hold(database);
            hold.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            held.set_value();
            // Long enough for the writes to queue up behind it, well within the busy timeout.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            hold.exec(QStringLiteral("COMMIT"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    });
    held.get_future().wait();
    for (const QString& seed : seeds)
        EXPECT_TRUE(journal->record(
            {found(seed, QStringLiteral("20"), QStringLiteral("2"), QStringLiteral("没有商机")), 0, {}}, {}));
    history->finish_recording();
    EXPECT_EQ(stored_records(path).size(), 2u);
    holder.join();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

} // namespace
