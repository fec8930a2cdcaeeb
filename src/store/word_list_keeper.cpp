#include "store/word_list_keeper.h"

#include "store/history_store.h"
#include "store/server_queue.h"
#include "store/word_edit_queue.h"

#include <QFileInfo>

#include <algorithm>

namespace history {

namespace {

constexpr WordListKeeper::Clock::duration first_pause = std::chrono::seconds(1);
constexpr WordListKeeper::Clock::duration longest_pause = std::chrono::seconds(10);

// The lists read, then edited, then read again: a store that could not read them writes nothing.
ReadResult<roots::WordLists> read_then_edit(Store& store, const std::vector<roots::WordEdit>& edits) {
    if (const WriteResult opened = open_patiently(store); !opened)
        return opened.failure();
    ReadResult<roots::WordLists> before = store.word_lists();
    if (!before.ok() || edits.empty())
        return before;
    if (const WriteResult edited = store.edit_word_lists(edits); !edited)
        return edited.failure();
    return store.word_lists();
}

std::chrono::milliseconds in_milliseconds(WordListKeeper::Clock::duration duration) {
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(duration), std::chrono::milliseconds(1));
}

} // namespace

roots::KeptLists WordListKeeper::keep(const HistoryLocation& location, const std::vector<roots::WordEdit>& edits) {
    held_.insert(held_.end(), edits.begin(), edits.end());
    if (const Server* server = std::get_if<Server>(&location))
        return keep_on_server(*server);
    return keep_in_file(std::get<QString>(location));
}

roots::KeptLists WordListKeeper::keep_in_file(const QString& path) {
    Store store(path);
    ReadResult<roots::WordLists> kept = read_then_edit(store, held_);
    if (!kept.ok())
        return {};
    held_.clear();
    return {std::move(kept).rows(), std::nullopt};
}

roots::KeptLists WordListKeeper::keep_on_server(const Server& server) {
    const QString queue_path = word_edits_path(server);
    WordEditQueue queue(queue_path);
    // A reading needs no queue made: none waits in a file that is not there.
    bool queued = (!held_.empty() || QFileInfo::exists(queue_path)) && queue.open();
    if (queued && !held_.empty()) {
        queued = bool(queue.add_all(held_));
        if (queued)
            held_.clear();
    }
    if (next_try_ && Clock::now() < *next_try_)
        return {std::nullopt, in_milliseconds(*next_try_ - Clock::now())};

    std::vector<QueuedEdit> waiting;
    if (queued) {
        ReadResult<std::vector<QueuedEdit>> read = queue.waiting();
        if (read.ok())
            waiting = std::move(read).rows();
    }
    std::vector<roots::WordEdit> edits;
    for (const QueuedEdit& edit : waiting)
        edits.push_back(edit.edit);
    edits.insert(edits.end(), held_.begin(), held_.end());

    Store store(server);
    ReadResult<roots::WordLists> kept = read_then_edit(store, edits);
    if (!kept.ok()) {
        if (kept.failure().kind != Failure::Kind::server_away) {
            // A server that refuses is asked again at the next edit, or by the next program.
            next_try_.reset();
            return {};
        }
        const Clock::duration pause = next_try_ ? pause_ : first_pause;
        next_try_ = Clock::now() + pause;
        pause_ = std::min(pause * 2, longest_pause);
        return {std::nullopt, in_milliseconds(pause)};
    }
    next_try_.reset();
    held_.clear();
    // Left in the queue, the edits are sent again: adding, removing or placing a word twice changes nothing more.
    if (!waiting.empty())
        queue.remove_through(waiting.back().position);
    return {std::move(kept).rows(), std::nullopt};
}

} // namespace history
