/*
 * Checks which entries HistoryMenu adds to a menu, whether they are enabled and what they ask for,
 * without a window or a history file. The hooks read the fixture's fields at the moment they are
 * called and note requests as texts in one list. A test therefore sets the fields, builds a menu
 * with shown() and compares texts. states() and choose() work on the menu built last, so shown()
 * has to come first.
 */
#include "history/history_menu.h"

#include <QAction>
#include <QMenu>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The menu's entries on a history that the test plays: what it says of itself, and what the entries asked of it.
class HistoryMenuTest : public testing::Test {
protected:
    HistoryMenuTest()
        : entries({[this] { return off; },
                   [this](const QString& keyword) -> std::optional<bool> {
                       // No value means that the list has not been read, which differs from false,
                       // a keyword that is not watched: the first disables the watch entry, the
                       // second offers 关注.
                       if (!watch_list)
                           return std::nullopt;
                       return watch_list->contains(keyword);
                   },
                   [this] { return waiting; }, [this] { ++readings; },
                   [this](const QString& keyword) { asked.append(QStringLiteral("open ") + keyword); },
                   [this](const QString& keyword) { asked.append(QStringLiteral("map ") + keyword); },
                   [this](const QString& keyword, bool watched) {
                       asked.append((watched ? QStringLiteral("watch ") : QStringLiteral("unwatch ")) + keyword);
                   },
                   [this] { asked.append(QStringLiteral("collect")); }}) {}

    // Each entry's text after "+" when enabled, "-" when not.
    QStringList shown(const QString& row_keyword) {
        // Replaces the menu of an earlier call, which is destroyed here while the entries object
        // lives on.
        menu = std::make_unique<QMenu>();
        entries.add_entries(*menu, row_keyword);
        return states();
    }

    QStringList states() const {
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                texts.append((action->isEnabled() ? u'+' : u'-') + action->text());
        return texts;
    }

    // Finds the entry by its exact text, without the sign that states() puts before it. A missing
    // entry is noted as a failure and the test goes on.
    void choose(const QString& text) {
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action->trigger();
        ADD_FAILURE() << "no entry " << text.toStdString();
    }

    bool off = false;
    std::optional<QSet<QString>> watch_list;
    std::optional<history::RecordWriter::ServerWait> waiting;
    // How often the menu asked for the watch list to be read again.
    int readings = 0;
    QStringList asked;
    // Declared before the menu, so the menu and its actions are destroyed first.
    history::HistoryMenu entries;
    std::unique_ptr<QMenu> menu;
};

TEST_F(HistoryMenuTest, TheEntriesFollowTheRowTheWatchListAndWhetherTheHistoryIsOn) {
    // A reading is asked for once when the history is on and the row has a keyword, even if a list
    // is already there; below the rows or with the history off there is none. With the history off
    // the entries stay in the menu but are disabled.
    const struct {
        const char* name;
        bool off;
        std::optional<QSet<QString>> watch_list;
        QString row_keyword;
        QStringList expected;
        int readings;
    } cases[] = {
        {"the watch list not read yet",
         false,
         std::nullopt,
         QStringLiteral("创业"),
         {QStringLiteral("+历史与趋势…"), QStringLiteral("+查看「创业」的趋势"),
          QStringLiteral("+查看「创业」的需求地图"), QStringLiteral("-关注「创业」"),
          QStringLiteral("+采集关注的关键字")},
         1},
        {"a watched keyword",
         false,
         QSet<QString>{QStringLiteral("创业")},
         QStringLiteral("创业"),
         {QStringLiteral("+历史与趋势…"), QStringLiteral("+查看「创业」的趋势"),
          QStringLiteral("+查看「创业」的需求地图"), QStringLiteral("+取消关注「创业」"),
          QStringLiteral("+采集关注的关键字")},
         1},
        {"below the rows",
         false,
         QSet<QString>{},
         QString(),
         {QStringLiteral("+历史与趋势…"), QStringLiteral("+采集关注的关键字")},
         0},
        {"the history off",
         true,
         QSet<QString>{},
         QStringLiteral("创业"),
         {QStringLiteral("-历史与趋势…"), QStringLiteral("-查看「创业」的趋势"),
          QStringLiteral("-查看「创业」的需求地图"), QStringLiteral("-关注「创业」"),
          QStringLiteral("-采集关注的关键字")},
         0},
        {"a long keyword with an ampersand",
         false,
         QSet<QString>{},
         QStringLiteral("A&B一二三四五六七八九十一二三四五六七八九十"),
         {QStringLiteral("+历史与趋势…"), QStringLiteral("+查看「A&&B一二三四五六七八九十一二三四五六七…」的趋势"),
          QStringLiteral("+查看「A&&B一二三四五六七八九十一二三四五六七…」的需求地图"),
          QStringLiteral("+关注「A&&B一二三四五六七八九十一二三四五六七…」"), QStringLiteral("+采集关注的关键字")},
         1},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        off = one.off;
        watch_list = one.watch_list;
        // The fixture is shared by all cases, so the count starts again for each.
        readings = 0;
        // The long keyword has 23 characters and is cut to 20 plus an ellipsis: A&B and 17
        // numerals. The ampersand is doubled after the cut, as a single one would mark a shortcut
        // key in a menu text.
        EXPECT_EQ(shown(one.row_keyword), one.expected);
        EXPECT_EQ(readings, one.readings);
    }
}

TEST_F(HistoryMenuTest, ATeamsServerSaysHowManySearchesWaitForIt) {
    // A failure gives the text about the server being away, and no failure the one about sending.
    // Both lines are disabled, as they only inform.
    const struct {
        history::RecordWriter::ServerWait waiting;
        QStringList last_entries;
    } cases[] = {
        {{3, history::Failure{history::Failure::Kind::server_away, QStringLiteral("host=db"),
                              QStringLiteral("无法连接"), true}},
         {QStringLiteral("+采集关注的关键字"), QStringLiteral("-3 次搜索等待团队服务器：它暂时无法连接")}},
        {{2, std::nullopt}, {QStringLiteral("+采集关注的关键字"), QStringLiteral("-2 次搜索正在发送到团队服务器")}},
        {{0, std::nullopt}, {QStringLiteral("+历史与趋势…"), QStringLiteral("+采集关注的关键字")}},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.waiting.records);
        waiting = one.waiting;
        const QStringList texts = shown(QString());
        // With no records waiting, the last two entries are the ordinary ones, which shows that no
        // line about the server was added.
        EXPECT_EQ(texts.mid(texts.size() - 2), one.last_entries);
    }
}

// The watch list is read off the window's thread: a reading that arrives while the menu is open shows in it.
TEST_F(HistoryMenuTest, TheWatchEntryFollowsANewerReadingWhileItsMenuIsOpen) {
    EXPECT_TRUE(shown(QStringLiteral("创业")).contains(QStringLiteral("-关注「创业」")));
    watch_list = QSet<QString>{QStringLiteral("创业")};
    // No new menu is built: the entry in the open one changes from disabled 关注 to enabled 取消关注.
    entries.watch_list_read();
    EXPECT_TRUE(states().contains(QStringLiteral("+取消关注「创业」")));

    // A reading can also arrive after the menu is gone. The call below has to get by without it;
    // there is nothing to compare, only that the call returns.
    menu.reset();
    entries.watch_list_read();
}

TEST_F(HistoryMenuTest, EachEntryAsksForWhatItSays) {
    // With only 加盟 watched, the row of 创业 offers 关注 and the row of 加盟 offers 取消关注, so both
    // directions are covered.
    watch_list = QSet<QString>{QStringLiteral("加盟")};
    shown(QStringLiteral("创业"));
    choose(QStringLiteral("历史与趋势…"));
    choose(QStringLiteral("查看「创业」的趋势"));
    choose(QStringLiteral("查看「创业」的需求地图"));
    choose(QStringLiteral("关注「创业」"));
    choose(QStringLiteral("采集关注的关键字"));
    shown(QStringLiteral("加盟"));
    choose(QStringLiteral("取消关注「加盟」"));
    // The general entry opens the dialog with an empty keyword, hence the text that ends in a
    // space. The order is that of the choices above.
    EXPECT_EQ(asked,
              QStringList({QStringLiteral("open "), QStringLiteral("open 创业"), QStringLiteral("map 创业"),
                           QStringLiteral("watch 创业"), QStringLiteral("collect"), QStringLiteral("unwatch 加盟")}));
}

} // namespace
