/*
 * Gives a command its history through connections that are made when first needed. Reads and
 * changes to the watch list share one store, while searches go to a record writer, and to a mining
 * journal when the history is on a server. Operations return nothing on success and a message for
 * the user on failure. What became of the recorded searches is learned in finish_recording(),
 * which waits for the writer and the journal and puts together what to tell; recording_failed()
 * has its answer only after that.
 */
#include "app/command_history.h"

#include "history/comparison_reading.h"

#include "store/history_store.h"
#include "store/in_use_marker.h"
#include "store/record_writer.h"
#include "store/server_sender.h"
#include "store/stranded_queues.h"

#include <QDir>

#include <mutex>
#include <utility>
#include <vector>

#include <variant>

namespace app {

namespace {

// Ends with a full stop, so that further sentences can be appended directly, as finish_recording()
// does.
QString message(const history::Failure& failure) {
    return failure.where() + failure.reason + QStringLiteral("。");
}

} // namespace

struct CommandHistory::Connections {
    history::HistoryLocation place;
    history::InUseMarker in_use_marker;
    std::unique_ptr<history::Store> store;
    std::unique_ptr<history::RecordWriter> writer;
    std::unique_ptr<history::MiningRecords> journal;
    // Made once for this object and passed with both claims and releases, so that they are made
    // under the same identity.
    const QUuid run_id = QUuid::createUuid(); // whose claims on watched keywords are this run's
    bool failed = false;
    // Records the server could not take this run, told by the writer's sending thread.
    std::mutex set_aside_mutex;
    std::vector<history::SetAside> set_aside;

    // Can be called before each operation: once the store is open it returns at once.
    std::optional<QString> open() {
        in_use_marker.mark_in_use(place);
        if (store)
            return std::nullopt;
        auto opened = std::visit([](const auto& where) { return std::make_unique<history::Store>(where); }, place);
        if (const history::WriteResult open = opened->open(); !open)
            return message(open.failure());
        // The store is kept only after it has opened. A failed attempt leaves the pointer null,
        // and the next operation tries again.
        store = std::move(opened);
        return std::nullopt;
    }

    // Stops at the first failure. With three keywords of which the second fails, the first has
    // been changed and the third is not tried.
    template <typename Change> std::optional<QString> change_each(const QStringList& keywords, Change change) {
        if (std::optional<QString> failure = open())
            return failure;
        for (const QString& keyword : keywords)
            if (const history::WriteResult changed = change(*store, keyword); !changed)
                return message(changed.failure());
        return std::nullopt;
    }

    template <typename Read> std::optional<QString> read_keywords(Read read, QStringList& keywords) {
        if (std::optional<QString> failure = open())
            return failure;
        history::ReadResult<QStringList> outcome = read(*store);
        if (!outcome.ok())
            return message(outcome.failure());
        // Assigned on success alone, so a failed read leaves the caller's list as it was.
        keywords = std::move(outcome).rows();
        return std::nullopt;
    }
};

// Merely notes the place: nothing is opened until an operation needs it.
CommandHistory::CommandHistory(history::HistoryLocation place) : connections_(std::make_unique<Connections>()) {
    connections_->place = std::move(place);
}

// Waits for pending records even if the caller did not, but drops the message; a caller that wants
// it has to call finish_recording() first.
CommandHistory::~CommandHistory() {
    finish_recording();
}

history::MiningRecords* CommandHistory::mining_journal(history::MiningRecords::Events events) {
    // A history in a file has no journal, and callers must be ready for null. The journal is made
    // once and stays owned here, so the events passed with a later call are ignored.
    if (!std::holds_alternative<history::Server>(connections_->place))
        return nullptr;
    if (!connections_->journal)
        connections_->journal = std::make_unique<history::MiningRecords>(connections_->place, std::move(events));
    return connections_->journal.get();
}

bool CommandHistory::recording_failed() const {
    return connections_->failed;
}

// The keywords of one call all get the same time.
std::optional<QString> CommandHistory::watch(const QStringList& keywords, const QDateTime& now) {
    return connections_->change_each(
        keywords, [&now](history::Store& store, const QString& keyword) { return store.watch(keyword, now); });
}

std::optional<QString> CommandHistory::unwatch(const QStringList& keywords) {
    return connections_->change_each(
        keywords, [](history::Store& store, const QString& keyword) { return store.unwatch(keyword); });
}

std::optional<QString> CommandHistory::watched_not_searched_on(const QDate& day, QStringList& keywords) {
    return connections_->read_keywords([&day](history::Store& store) { return store.watched_not_searched_on(day); },
                                       keywords);
}

// `claimed` is written only when the history answered, so after a failure it still holds what the
// caller put there.
std::optional<QString> CommandHistory::claim_watched(const QString& keyword, const QDate& day, bool& claimed) {
    if (std::optional<QString> failure = connections_->open())
        return failure;
    const history::ReadResult<bool> outcome = connections_->store->claim_watched(keyword, day, connections_->run_id);
    if (!outcome.ok())
        return message(outcome.failure());
    claimed = outcome.rows();
    return std::nullopt;
}

std::optional<QString> CommandHistory::release_watched(const QString& keyword, const QDate& day) {
    if (std::optional<QString> failure = connections_->open())
        return failure;
    if (const history::WriteResult released = connections_->store->release_watched(keyword, day, connections_->run_id);
        !released)
        return message(released.failure());
    return std::nullopt;
}

std::optional<QString> CommandHistory::watched_keywords(QStringList& keywords) {
    return connections_->read_keywords([](history::Store& store) { return store.watched_keywords(); }, keywords);
}

std::optional<QString> CommandHistory::comparison_days(const std::vector<trends::SeriesSpec>& series,
                                                       trends::KeywordDays& days) {
    if (std::optional<QString> failure = connections_->open())
        return failure;
    // Follows the same contract as read_keywords(), for another type of result: `days` changes
    // only on success.
    history::ReadResult<trends::KeywordDays> read = history::comparison_days(*connections_->store, series);
    if (!read.ok())
        return message(read.failure());
    days = std::move(read).rows();
    return std::nullopt;
}

std::optional<QString> CommandHistory::groups(QStringList& groups) {
    // The return type is spelled out because the two returns differ: one hands back the failure,
    // the other the groups, and both have to become a ReadResult.
    return connections_->read_keywords(
        [](history::Store& store) -> history::ReadResult<QStringList> {
            history::ReadResult<roots::WordLists> lists = store.word_lists();
            if (!lists.ok())
                return lists.failure();
            return std::move(lists).rows().groups;
        },
        groups);
}

history::RecordWriter& CommandHistory::writer() {
    connections_->in_use_marker.mark_in_use(connections_->place);
    if (!connections_->writer) {
        // The callback refers to the Connections object itself, which sits behind a pointer and
        // keeps its address. The other events are left empty, since finish_recording() asks for
        // the outcome directly.
        Connections& connections = *connections_;
        connections_->writer = std::make_unique<history::RecordWriter>(
            connections_->place,
            history::RecordWriter::Events{[] {}, [](const history::Failure&) {}, [] {},
                                          [&connections](const std::vector<history::SetAside>& set_aside) {
                                              // This runs on the sending thread, while
                                              // finish_recording() takes the list on the caller's.
                                              // Records are appended, so several reports add up
                                              // until they are collected.
                                              const std::lock_guard lock(connections.set_aside_mutex);
                                              connections.set_aside.insert(connections.set_aside.end(),
                                                                           set_aside.begin(), set_aside.end());
                                          }});
    }
    return *connections_->writer;
}

// Making the writer is enough to set the sending going. For a history in a file nothing is
// started.
void CommandHistory::send_waiting() {
    if (std::holds_alternative<history::Server>(connections_->place))
        writer();
}

// Whether the search was really written is not known here; finish_recording() tells.
void CommandHistory::record(const search::Findings& found, const QDateTime& searched_at) {
    writer().add(found, searched_at);
    writer().wake();
}

std::optional<QString> CommandHistory::finish_recording() {
    // The pointer is read directly, not through writer(), which would start a writer for a command
    // that recorded nothing.
    history::RecordWriter* writer = connections_->writer.get();
    history::MiningRecords* journal = connections_->journal.get();
    if (!writer && !journal)
        return std::nullopt;
    // Without a writer the default result stands for success. The journal's failure takes its
    // place only if the writer had none, so the first failure is the one told.
    history::WriteResult written = writer ? writer->wait_until_written() : history::WriteResult();
    if (journal)
        if (const history::WriteResult sent = journal->wait_until_sent(); written && !sent)
            written = sent;
    // The two share the server's queue: the last to try it knows best what waits.
    const history::RecordWriter::ServerWait waiting = journal ? journal->server_wait() : writer->server_wait();
    const int unwritten = writer ? writer->unwritten() : 0;
    std::vector<history::SetAside> set_aside;
    {
        const std::lock_guard lock(connections_->set_aside_mutex);
        // Emptied as it is read, so that the second call, made by the destructor, does not count
        // the same records again.
        set_aside = std::exchange(connections_->set_aside, {});
    }
    // Records waiting for the server are left out on purpose: with 5 waiting, none unwritten and
    // none set aside, the recording has not failed.
    connections_->failed = !written || unwritten > 0 || !set_aside.empty();
    const QString elsewhere = history::waiting_elsewhere_text(waiting.elsewhere);
    // All that was asked for is in place, so the one thing left to mention is what waits in other
    // queues, if anything does.
    if (written && waiting.records <= 0 && set_aside.empty())
        return elsewhere.isEmpty() ? std::nullopt : std::optional(elsewhere);
    const history::Server* server = std::get_if<history::Server>(&connections_->place);
    // A history in a file has no queue to fall back on, so the text ends with the failure and the
    // number of searches lost.
    if (!server)
        return message(written.failure()) + QStringLiteral("%1 次搜索没有写入历史记录。").arg(unwritten);
    // Nothing is lost while the queue can be written: the searches wait there for the server.
    QString said = !written ? message(written.failure()) : waiting.away ? message(*waiting.away) : QString();
    // The parts add up. With the server away and 4 searches queued, the text gives the reason,
    // then the 4 waiting and the queue's file, then whatever waits elsewhere.
    if (unwritten > 0)
        said += QStringLiteral("%1 次搜索没有写入历史记录。").arg(unwritten);
    if (!set_aside.empty())
        said += history::set_aside_message(set_aside);
    if (waiting.records > 0)
        said += QStringLiteral("%1 次搜索暂存在本机“%2”中，下次连上团队服务器时发送。")
                    .arg(waiting.records)
                    .arg(QDir::toNativeSeparators(server->queue_path));
    return said + elsewhere;
}

} // namespace app
