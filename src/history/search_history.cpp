#include "history/search_history.h"

#include "history/word_lists_in_history.h"
#include "store/corrupt_file.h"
#include "store/queued_mining_journal.h"
#include "store/server_sender.h"

namespace history {

SearchHistory::SearchHistory(HistoryHooks hooks, QWidget* window)
    : hooks_(std::move(hooks)), location_(hooks_.place),
      recorder_(
          {[this] { show_written_records(); }, turning_off(),
           [this](const std::vector<SetAside>& set_aside) { hooks_.show_message(set_aside_message(set_aside)); }}),
      mining_(turning_off(), hooks_.show_message),
      dialog_({hooks_.confirm, hooks_.choose_export_file, hooks_.show_message, turning_off()}, window),
      menu_(menu_source()), demand_map_({{hooks_.choose_export_file, hooks_.show_message}, turning_off()}, window),
      watched_({[this] { menu_.watch_list_read(); }, [this] { dialog_.reload(); }, hooks_.collect_keywords,
                hooks_.show_message, turning_off()}) {}

SearchHistory::~SearchHistory() = default;

std::function<void(const Failure& failure)> SearchHistory::turning_off() {
    return [this](const Failure& failure) { turn_off(failure); };
}

HistoryMenu::Source SearchHistory::menu_source() {
    return {[this] { return off_; },
            [this](const QString& keyword) { return watched_.is_watched(keyword); },
            [this] { return server_wait(); },
            [this] { watched_.read(location()); },
            [this](const QString& keyword) { open_dialog(keyword); },
            [this](const QString& keyword) { open_demand_map(keyword); },
            [this](const QString& keyword, bool watched) { set_watched(keyword, watched); },
            [this] { collect_watched(); }};
}

// Written records show in an open dialog unless the history has turned off since.
void SearchHistory::show_written_records() {
    if (!off_)
        dialog_.reload();
}

roots::WordBook::Keeping SearchHistory::word_list_keeping() {
    mark_in_use();
    return word_lists_in_history(location_.shared());
}

collect::MiningJournal* SearchHistory::mining_journal() {
    if (off_)
        return nullptr;
    mark_in_use();
    return &mining_.journal(location());
}

void SearchHistory::record(const search::Findings& found) {
    if (off_)
        return;
    mark_in_use();
    recorder_.record(location(), found);
}

void SearchHistory::send_waiting() {
    if (!off_ && location_.on_server())
        recorder_.start(location());
}

void SearchHistory::finish_recording() {
    mining_.wait_until_written();
    if (const WriteResult written = recorder_.finish(); !written)
        turn_off(written.failure());
}

void SearchHistory::add_menu_actions(QMenu& menu, const QString& row_keyword) {
    menu_.add_entries(menu, row_keyword);
}

// The queue is one for the writer and a mining run alike: either counts what waits in it.
std::optional<RecordWriter::ServerWait> SearchHistory::server_wait() {
    if (!location_.on_server())
        return std::nullopt;
    if (std::optional<RecordWriter::ServerWait> waiting = recorder_.server_wait())
        return waiting;
    return mining_.server_wait();
}

void SearchHistory::set_watched(const QString& keyword, bool watched) {
    if (off_)
        return;
    mark_in_use();
    watched_.set_watched(location(), keyword, watched);
}

void SearchHistory::collect_watched() {
    if (off_)
        return;
    mark_in_use();
    watched_.collect(location(), recorder_.writer());
}

// Every search so far is written to the file first, so that the dialog shows it; a file that cannot be used turns
// the history off instead of opening the dialog. A team's server shows what it has taken: the window waits for no
// queue.
void SearchHistory::open_dialog(const QString& keyword) {
    if (off_)
        return;
    if (!location_.on_server())
        finish_recording();
    if (off_)
        return;
    mark_in_use();
    if (const WriteResult opened = dialog_.open(location(), keyword); !opened)
        turn_off(opened.failure());
}

void SearchHistory::open_demand_map(const QString& keyword) {
    if (off_)
        return;
    mark_in_use();
    demand_map_.open(location(), keyword, recorder_.writer());
}

void SearchHistory::reopen(bool mining_under_way) {
    dialog_.close();
    recorder_.leave();
    mining_.leave(mining_under_way);
    in_use_marker_.release();
    watched_.forget();
    off_ = false;
    location_.ask_again();
}

void SearchHistory::turn_off(Failure failure) {
    // The writer's news of its failure may still be on its way after finish_recording() reported it.
    if (off_)
        return;
    off_ = true;
    dialog_.close();
    mining_.close();
    const int unwritten = recorder_.stop();
    in_use_marker_.release();
    if (failure.kind == Failure::Kind::corrupt)
        failure.reason += set_aside_corrupt(failure.path);
    QString message = failure.message();
    if (unwritten > 0)
        message += QStringLiteral("最近 %1 次搜索没有记入历史。").arg(unwritten);
    hooks_.show_message(message);
}

} // namespace history
