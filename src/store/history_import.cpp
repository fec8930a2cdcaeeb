/*
 * Copies a local history to a team's server in chunks, on the caller's thread or in the
 * background. import_history() opens the file, turns to an upgraded temporary copy when the schema
 * is older, sends the records chunk by chunk and joins the watch list last. HistoryImport runs it
 * on a thread and shares one `Shared` object with that thread, through which events go out and a
 * cancel comes in.
 */
#include "store/history_import.h"

#include "store/history_store.h"
#include "store/json_texts.h"
#include "store/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

#include <mutex>

namespace history {

namespace {

// Records read and written at a time: a transaction's commit costs about what a few hundred rows do.
constexpr int records_per_chunk = 1000;

// The namespace of imported records' ids.
const QUuid imported_records{0x2f6c8a41, 0x93d5, 0x4e0b, 0xb7, 0xa2, 0x5c, 0x19, 0xe8, 0x44, 0x0d, 0x6f};

QString file_problem(const QString& file, const QString& reason) {
    return QStringLiteral("无法导入本机历史记录文件“%1”：%2。").arg(QDir::toNativeSeparators(file), reason);
}

QString said(const Failure& failure) {
    return failure.where() + failure.reason + u'。';
}

// Keeps the counts reached so far in the result, so the caller still learns how much was copied
// before the failure.
ImportResult failed(ImportResult result, QString why, bool in_file = false) {
    result.end = ImportResult::End::failed;
    result.failure = std::move(why);
    result.file_failed = in_file;
    return result;
}

} // namespace

// The NUL between fields keeps neighbours apart: "ab", "c" and "a", "bc" give different ids. The
// namespace and the fields' order and format must not change, or importing a file again would add
// its records under new ids. The time counts from the epoch, so its time zone does not matter.
QUuid imported_record_id(const SearchRecord& record) {
    const search::Findings& found = record.found;
    return QUuid::createUuidV5(imported_records,
                               QStringList{found.keyword, QString::number(record.searched_at.toMSecsSinceEpoch()),
                                           found.total, found.biz, found.verdict, to_json(found.similar),
                                           to_json(found.exact), to_json(found.regions), to_json(found.volumes)}
                                   .join(QChar(0)));
}

ImportResult import_history(const QString& file, const Server& server,
                            const std::function<void(const ImportProgress& progress)>& progressed,
                            const std::atomic<bool>& cancelled) {
    ImportResult result;
    if (!QFileInfo(file).isFile())
        return failed(result, file_problem(file, QStringLiteral("文件不存在")), true);
    Store file_itself(file, default_busy_timeout_ms, FileAccess::read_only);
    if (const WriteResult opened = open_patiently(file_itself); !opened)
        return failed(result, QStringLiteral("无法导入：") + said(opened.failure()), true);
    // An older file is read from a copy brought to this version: the person's file stays as it was, for the
    // program that wrote it.
    QTemporaryDir snapshot_folder;
    // Declared after the folder and so destroyed before it: the store is gone when the folder with
    // its file is deleted.
    std::unique_ptr<Store> snapshot;
    if (file_itself.version() < schema_version) {
        const QString copy = snapshot_folder.filePath(QStringLiteral("history.sqlite"));
        if (const WriteResult copied = file_itself.copy_to(copy); !copied)
            return failed(result, QStringLiteral("无法导入：") + said(copied.failure()), true);
        file_itself.close();
        // Not read-only, unlike the person's file, because opening has to bring the copy to the
        // current schema.
        snapshot = std::make_unique<Store>(copy);
        if (const WriteResult opened = open_patiently(*snapshot); !opened)
            return failed(result, QStringLiteral("无法导入：") + said(opened.failure()), true);
    }
    Store& source = snapshot ? *snapshot : file_itself;
    const ReadResult<qint64> total = source.total_records();
    if (!total.ok())
        return failed(result, QStringLiteral("无法导入：") + said(total.failure()), true);
    ReadResult<std::vector<WatchedKeyword>> watched = source.watch_list();
    if (!watched.ok())
        return failed(result, QStringLiteral("无法导入：") + said(watched.failure()), true);

    // The server is contacted only after the file has been opened, counted and its watch list
    // read. From here a failure counts as the file's only when reading a chunk fails.
    Store team(server);
    if (const WriteResult opened = team.open(); !opened)
        return failed(result, QStringLiteral("无法导入：") + said(opened.failure()));
    // Holds the result by reference, so it reports the counts as they stand when the failure
    // happens.
    const auto interrupted = [&result](const Failure& failure) {
        return failed(result, QStringLiteral("导入中断：") + said(failure) +
                                  QStringLiteral("已导入的记录留在服务器上，再次导入会补上其余的记录，不会重复。"));
    };
    ImportProgress progress{0, total.rows()};
    if (progressed)
        progressed(progress);
    // Each round continues behind the last id read. With 2500 records the chunks hold 1000, 1000
    // and 500, and an empty fourth ends the loop.
    for (qint64 after = 0;;) {
        // A cancel during a chunk takes effect once that chunk is written and its progress told;
        // the watch list is then not joined.
        if (cancelled) {
            result.end = ImportResult::End::cancelled;
            return result;
        }
        ReadResult<std::vector<std::pair<qint64, SearchRecord>>> chunk = source.records_after(after, records_per_chunk);
        if (!chunk.ok())
            return failed(result, QStringLiteral("导入中断：") + said(chunk.failure()), true);
        if (chunk.rows().empty())
            break;
        std::vector<ServerRecord> records;
        records.reserve(chunk.rows().size());
        for (auto& [id, record] : std::move(chunk).rows()) {
            after = id;
            // Must come before record.found is moved below, since the id is made from those
            // findings.
            const QUuid record_id = imported_record_id(record);
            records.push_back({{record_id, server.user_name, server.machine_name},
                               record.searched_at,
                               record.count_day,
                               std::move(record.found)});
        }
        int added = 0;
        if (const WriteResult written = team.append_all(records, &added); !written)
            return interrupted(written.failure());
        result.read += qint64(records.size());
        result.added += added;
        // Records written meanwhile by another program make the count grow past the total read first.
        progress = {result.read, std::max(progress.total, result.read)};
        if (progressed)
            progressed(progress);
    }
    if (const WriteResult joined = team.join_watch_list(watched.rows()); !joined)
        return interrupted(joined.failure());
    result.watched = int(watched.rows().size());
    return result;
}

// Owned jointly by the import and its thread's lambda, so it lives until the later of the two lets
// go.
struct HistoryImport::Shared {
    explicit Shared(Events told) : events(std::move(told)) {}

    // Tells `event` unless the import is gone: the events reach whoever made it.
    template <typename Event, typename Value> void tell(const Event Events::*event, const Value& value) {
        // The lock is held while the event runs, so the destructor waits for an event being told
        // and none starts afterwards. An event must therefore not destroy the import from within:
        // that would lock the same mutex twice.
        const std::lock_guard lock(mutex);
        if (!gone && events.*event)
            (events.*event)(value);
    }

    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    bool gone = false;
    const Events events;
};

// The lambda holds its own copies and not `this`, as the thread may outlive the object. shared_ is
// declared before thread_, so it exists when the lambda copies it.
HistoryImport::HistoryImport(QString file, Server server, Events events)
    : shared_(std::make_shared<Shared>(std::move(events))),
      thread_([shared = shared_, file = std::move(file), server = std::move(server)] {
          const ImportResult result = import_history(
              file, server, [&shared](const ImportProgress& progress) { shared->tell(&Events::progressed, progress); },
              shared->cancelled);
          shared->tell(&Events::finished, result);
      }) {}

HistoryImport::~HistoryImport() {
    cancel();
    {
        const std::lock_guard lock(shared_->mutex);
        // Set under the lock, which is released before the thread is detached; the thread can then
        // finish its chunk without reaching the events.
        shared_->gone = true;
    }
    thread_.detach();
}

// Only raises the flag and returns at once; the result still arrives through `finished` while the
// import exists.
void HistoryImport::cancel() {
    shared_->cancelled = true;
}

} // namespace history
