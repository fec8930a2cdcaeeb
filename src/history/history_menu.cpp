/*
 * Builds the history's context menu entries from the source's callbacks, which supply the state
 * and carry out each choice. The watch entry is remembered with its keyword after building, so
 * that a later reading of the watch list can relabel it while it exists. The entries' handlers
 * hold a pointer to this object, which must therefore outlive the menu.
 */
#include "history/history_menu.h"

#include <QMenu>

namespace history {

namespace {

constexpr qsizetype longest_keyword_in_menu = 20;

// Cuts before doubling, so that the cut never splits an escaped pair; Qt takes a single & in a
// menu text as a mnemonic mark. A keyword of 21 UTF-16 units shows 20 and an ellipsis, and A&B
// becomes A&&B.
QString menu_keyword(const QString& keyword) {
    QString text = keyword.size() > longest_keyword_in_menu ? keyword.left(longest_keyword_in_menu) + u'…' : keyword;
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

HistoryMenu::HistoryMenu(Source source) : source_(std::move(source)) {}

void HistoryMenu::add_entries(QMenu& menu, const QString& row_keyword) {
    const bool off = source_.is_off();
    menu.addSeparator();
    menu.addAction(QStringLiteral("历史与趋势…"), [this] { source_.open_dialog({}); })->setEnabled(!off);
    if (!row_keyword.isEmpty()) {
        menu.addAction(QStringLiteral("查看「") + menu_keyword(row_keyword) + QStringLiteral("」的趋势"),
                       [this, row_keyword] { source_.open_dialog(row_keyword); })
            ->setEnabled(!off);
        menu.addAction(QStringLiteral("查看「") + menu_keyword(row_keyword) + QStringLiteral("」的需求地图"),
                       [this, row_keyword] { source_.open_demand_map(row_keyword); })
            ->setEnabled(!off);
        add_watch_entry(menu, row_keyword);
    }
    menu.addAction(QStringLiteral("采集关注的关键字"), [this] { source_.collect_watched(); })->setEnabled(!off);
    add_waiting_line(menu);
}

void HistoryMenu::add_watch_entry(QMenu& menu, const QString& row_keyword) {
    QAction* entry = menu.addAction(QString());
    QObject::connect(entry, &QAction::triggered, entry, [this, row_keyword] {
        // Asks for the state at the click, so a reading that arrived after the menu was built
        // counts.
        source_.set_watched(row_keyword, !source_.is_watched(row_keyword).value_or(false));
    });
    watch_entry_ = entry;
    watch_entry_keyword_ = row_keyword;
    // Shows the last reading at once; the entry is already remembered, so a newer one finds it.
    show_watch_entry();
    if (!source_.is_off())
        source_.read_watched();
}

void HistoryMenu::watch_list_read() {
    if (watch_entry_)
        show_watch_entry();
}

void HistoryMenu::show_watch_entry() {
    const std::optional<bool> watched = source_.is_watched(watch_entry_keyword_);
    watch_entry_->setText((watched.value_or(false) ? QStringLiteral("取消关注「") : QStringLiteral("关注「")) +
                          menu_keyword(watch_entry_keyword_) + QStringLiteral("」"));
    // Before the first reading the entry says 关注 but stays disabled, since the click could not
    // know which way to switch.
    watch_entry_->setEnabled(watched.has_value() && !source_.is_off());
}

void HistoryMenu::add_waiting_line(QMenu& menu) {
    const std::optional<RecordWriter::ServerWait> waiting = source_.server_wait();
    if (!waiting || waiting->records == 0)
        return;
    const QString text = waiting->away ? QStringLiteral("%1 次搜索等待团队服务器：它暂时无法连接").arg(waiting->records)
                                       : QStringLiteral("%1 次搜索正在发送到团队服务器").arg(waiting->records);
    menu.addAction(text)->setEnabled(false);
}

} // namespace history
