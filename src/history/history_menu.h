#pragma once

#include "store/record_writer.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QMenu;

namespace history {

// The history's entries in the results view's context menu: 历史与趋势… and, for a row's keyword, 查看「关键字」的
// 趋势, 查看「关键字」的需求地图 and 关注「关键字」 (取消关注「关键字」 when it is watched), then 采集关注的关键字; for
// a team's server, how many searches wait for it. The watch entry shows the watch list as last read, and follows a
// newer reading while its menu is open. Every entry but the waiting line is disabled while the history is off.
class HistoryMenu {
public:
    struct Source {
        std::function<bool()> is_off;
        // By the watch list as last read; nothing before the first reading.
        std::function<std::optional<bool>(const QString& keyword)> is_watched;
        std::function<std::optional<RecordWriter::ServerWait>()> server_wait;
        // Asks for a newer reading of the watch list, which watch_list_read() then shows.
        std::function<void()> read_watched;
        // An empty keyword selects none.
        std::function<void(const QString& keyword)> open_dialog;
        std::function<void(const QString& keyword)> open_demand_map;
        std::function<void(const QString& keyword, bool watched)> set_watched;
        std::function<void()> collect_watched;
    };

    explicit HistoryMenu(Source source);

    void add_entries(QMenu& menu, const QString& row_keyword);
    // The watch list was read again: the watch entry of the menu open now, if any, shows it.
    void watch_list_read();

private:
    void add_watch_entry(QMenu& menu, const QString& row_keyword);
    void show_watch_entry();
    void add_waiting_line(QMenu& menu);

    Source source_;
    QPointer<QAction> watch_entry_; // of the menu open now, if any
    QString watch_entry_keyword_;
};

} // namespace history
