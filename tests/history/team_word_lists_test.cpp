#include "patience.h"
#include "postgres_server.h"
#include "store_fixture.h"

#include "history/word_lists_in_history.h"
#include "root_words/lexicon_folder.h"
#include "store/history_store.h"
#include "store/team_server.h"
#include "word_book/word_book.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using history::HistoryLocation;
using history::Server;

// A team's word lists as members' word books keep them, each book with connections of its own, on a server of the
// test's own that it stops and starts.
class TeamWordListsTest : public testing::Test {
protected:
    void TearDown() override { server.stop(); }
    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        database = server.new_database();
        history::Store store(member(QStringLiteral("王小明")));
        ASSERT_TRUE(succeeded(store.open()));
        server.sql(database, QStringLiteral("INSERT INTO word_lists (list, position, word) VALUES"
                                            " ('excluded', 0, '免费'), ('user_words', 0, '直播带货'),"
                                            " ('groups', 0, '加盟')"));
    }

    Server member(const QString& name) const {
        return {server.conninfo(database), name, QStringLiteral("office-pc"),
                data_folder.filePath(name + QStringLiteral("-queue.sqlite"))};
    }

    std::unique_ptr<roots::WordBook> book_of(const QString& name) const {
        const HistoryLocation place = member(name);
        return std::make_unique<roots::WordBook>(
            roots::lexicon_folder(QCoreApplication::applicationDirPath().toStdString()),
            history::word_lists_in_history([place] { return place; }));
    }

    // Every word the server keeps, as list:word, by list and place.
    QStringList kept() const {
        return server.sql(database, QStringLiteral("SELECT list || ':' || word FROM word_lists ORDER BY list, position,"
                                                   " word COLLATE \"C\""));
    }

    static roots::WordLists adding(roots::WordLists lists, QStringList roots::WordLists::*list, const QString& word) {
        (lists.*list).append(word);
        return lists;
    }

    PostgresServer server;
    QString database;
    QTemporaryDir data_folder;

    const QStringList at_first{QStringLiteral("excluded:免费"), QStringLiteral("groups:加盟"),
                               QStringLiteral("user_words:直播带货")};
};

// Two members add a group each at the same moment: the team keeps both.
TEST_F(TeamWordListsTest, TwoMembersAddingDifferentWordsAtOnceKeepBoth) {
    const std::unique_ptr<roots::WordBook> wang = book_of(QStringLiteral("王小明"));
    const std::unique_ptr<roots::WordBook> li = book_of(QStringLiteral("李华"));
    wang->wait_until_loaded();
    li->wait_until_loaded();
    ASSERT_EQ(wang->lists().groups, QStringList{QStringLiteral("加盟")});
    ASSERT_EQ(li->lists().groups, QStringList{QStringLiteral("加盟")});

    wang->set_lists(adding(wang->lists(), &roots::WordLists::groups, QStringLiteral("开店")));
    li->set_lists(adding(li->lists(), &roots::WordLists::groups, QStringLiteral("创业")));
    wang->wait_until_loaded();
    li->wait_until_loaded();
    // Added at the same moment, the two may share a place: either may come first.
    QStringList all = kept();
    all.sort();
    EXPECT_EQ(
        all, QStringList({QStringLiteral("excluded:免费"), QStringLiteral("groups:创业"), QStringLiteral("groups:加盟"),
                          QStringLiteral("groups:开店"), QStringLiteral("user_words:直播带货")}))
        << kept().join(u' ').toStdString();

    const std::unique_ptr<roots::WordBook> later = book_of(QStringLiteral("张伟"));
    later->wait_until_loaded();
    QStringList groups = later->lists().groups;
    ASSERT_EQ(groups.size(), 3) << groups.join(u' ').toStdString();
    EXPECT_EQ(groups.takeFirst(), QStringLiteral("加盟"));
    groups.sort();
    EXPECT_EQ(groups, QStringList({QStringLiteral("创业"), QStringLiteral("开店")}));
}

// A negative word added while the server is away waits, on disk, and reaches the server when it is back; so does
// one whose program was closed meanwhile. Nothing kept before is lost.
TEST_F(TeamWordListsTest, AnEditWhileTheServerIsAwayIsSentWhenItReturnsAndErasesNothing) {
    {
        const std::unique_ptr<roots::WordBook> book = book_of(QStringLiteral("王小明"));
        book->wait_until_loaded();
        ASSERT_EQ(book->lists().excluded, QStringList{QStringLiteral("免费")});
        server.stop();
        book->set_lists(adding(book->lists(), &roots::WordLists::excluded, QStringLiteral("下载")));
        book->wait_until_loaded();
        EXPECT_EQ(book->lists().excluded, QStringList({QStringLiteral("免费"), QStringLiteral("下载")}));
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([this] { return kept().contains(QStringLiteral("excluded:下载")); }, patience_ms))
            << kept().join(u' ').toStdString();
        EXPECT_EQ(kept(), QStringList({QStringLiteral("excluded:免费"), QStringLiteral("excluded:下载"),
                                       QStringLiteral("groups:加盟"), QStringLiteral("user_words:直播带货")}));

        server.stop();
        book->set_lists(adding(book->lists(), &roots::WordLists::groups, QStringLiteral("开店")));
        book->wait_until_loaded();
    }
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const std::unique_ptr<roots::WordBook> next_start = book_of(QStringLiteral("王小明"));
    next_start->wait_until_loaded();
    EXPECT_EQ(kept(), QStringList({QStringLiteral("excluded:免费"), QStringLiteral("excluded:下载"),
                                   QStringLiteral("groups:加盟"), QStringLiteral("groups:开店"),
                                   QStringLiteral("user_words:直播带货")}));
    EXPECT_EQ(next_start->lists().groups, QStringList({QStringLiteral("加盟"), QStringLiteral("开店")}));
}

// The first read found the server away; it came back before the user added a word to what looked like empty lists.
// The word joins the team's lists, which the book shows once it reads them.
TEST_F(TeamWordListsTest, AFailedFirstReadFollowedByAnEditDoesNotWipeTheLists) {
    server.stop();
    const std::unique_ptr<roots::WordBook> book = book_of(QStringLiteral("王小明"));
    book->wait_until_loaded();
    EXPECT_EQ(book->lists(), roots::WordLists{});
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    book->set_lists(adding(book->lists(), &roots::WordLists::excluded, QStringLiteral("下载")));
    book->wait_until_loaded();
    ASSERT_TRUE(QTest::qWaitFor([this] { return kept().contains(QStringLiteral("excluded:下载")); }, patience_ms))
        << kept().join(u' ').toStdString();
    EXPECT_EQ(kept(), QStringList({QStringLiteral("excluded:免费"), QStringLiteral("excluded:下载"),
                                   QStringLiteral("groups:加盟"), QStringLiteral("user_words:直播带货")}));
    ASSERT_TRUE(
        QTest::qWaitFor([&book] { return book->lists().groups == QStringList{QStringLiteral("加盟")}; }, patience_ms));
    EXPECT_EQ(book->lists().excluded, QStringList({QStringLiteral("免费"), QStringLiteral("下载")}));
    EXPECT_EQ(book->lists().user_words, QStringList{QStringLiteral("直播带货")});
}

} // namespace
