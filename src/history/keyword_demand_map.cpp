/*
 * Finds a keyword's newest record that has regions and shows its demand map in a dialog. open()
 * posts a job that reads the store away from the window; the answer is queued to
 * on_window_thread_, so show() makes its widgets on the window's thread. show() then ends in one
 * of a message, the failure handler or the map.
 */
#include "history/keyword_demand_map.h"

#include "demand_map/region_demand.h"
#include "store/record_writer.h"

#include <QDateTime>

namespace history {

namespace {

// Most searches have regions: the newest few are read first, and more only while none has any.
constexpr int records_read_at_once = 50;

} // namespace

ReadResult<std::optional<SearchRecord>> newest_record_with_regions(Store& store, const QString& keyword,
                                                                   const QString& member) {
    for (int offset = 0;; offset += records_read_at_once) {
        ReadResult<std::vector<SearchRecord>> records =
            store.newest_records(keyword, offset, records_read_at_once, member);
        if (!records.ok())
            return records.failure();
        for (const SearchRecord& record : records.rows())
            if (!record.found.regions.isEmpty())
                return std::optional<SearchRecord>(record);
        // A short page means the records have run out. With 120 records and no regions, the reads
        // start at 0, 50 and 100; the last gives 20 rows and ends the search. A total that is an
        // exact multiple of 50 costs one more, empty read.
        if (int(records.rows().size()) < records_read_at_once)
            return std::optional<SearchRecord>();
    }
}

void show_record_demand_map(const QString& keyword, const SearchRecord& record,
                            const collect::DemandMapDialog::Actions& actions, QWidget* parent) {
    const QString title = QStringLiteral("「") + keyword + QStringLiteral("」的需求地图（") +
                          record.searched_at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
                          QStringLiteral(" 的搜索）");
    auto* map = new collect::DemandMapDialog(
        title, keyword, demand_map::region_demand({{record.found.regions, record.found.volumes}}), actions, parent);
    // The dialog deletes itself when closed, so no pointer to it is kept here.
    map->setAttribute(Qt::WA_DeleteOnClose);
    map->show();
}

KeywordDemandMap::KeywordDemandMap(Events events, QWidget* window) : events_(std::move(events)), window_(window) {}

KeywordDemandMap::~KeywordDemandMap() = default;

void KeywordDemandMap::open(const HistoryLocation& location, const QString& keyword,
                            std::shared_ptr<RecordWriter> written_first) {
    jobs_.post(location, [this, keyword, written_first](Store* store, const Failure* failure) {
        // Must come before the read, or a search still in the writer's queue would be missed.
        if (written_first)
            written_first->wait_until_written();
        // A job given no store must be given the failure, which then travels to show() as the
        // result. The empty member sets no limit to one member's records.
        ReadResult<std::optional<SearchRecord>> newest =
            store ? newest_record_with_regions(*store, keyword, {}) : ReadResult<std::optional<SearchRecord>>(*failure);
        // The keyword and the result are captured by value, because the job's own variables may be
        // gone when the queued call runs.
        QMetaObject::invokeMethod(
            &on_window_thread_, [this, keyword, newest] { show(keyword, newest); }, Qt::QueuedConnection);
    });
}

void KeywordDemandMap::show(const QString& keyword, const ReadResult<std::optional<SearchRecord>>& newest) {
    // A server that is away gets a message only and does not reach events_.failed, unlike the
    // other failures.
    if (!newest.ok() && newest.failure().kind == Failure::Kind::server_away)
        return events_.map_actions.show_message(newest.failure().where() + newest.failure().reason +
                                                QStringLiteral("。请稍后再试；搜索照常记录，等服务器恢复后发送。"));
    if (!newest.ok())
        return events_.failed(newest.failure());
    if (!newest.rows())
        return events_.map_actions.show_message(QStringLiteral("「") + keyword +
                                                QStringLiteral("」没有带需求地区的记录。"));
    show_record_demand_map(keyword, *newest.rows(), events_.map_actions, window_);
}

} // namespace history
