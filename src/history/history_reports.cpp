/*
 * Gathers what a report takes from the store: where its data came from, and one keyword's newest
 * record. That section can blend two searches, as a newest search without regions borrows them
 * from another record.
 */
#include "history/history_reports.h"

#include "history/keyword_demand_map.h"

#include <QDateTime>

namespace history {

report::Provenance history_provenance(Store& store, const QString& collected_by, QList<report::Setting> settings,
                                      const QString& member) {
    if (!member.isEmpty())
        settings.append({QStringLiteral("成员"), member});
    return {report::program_text(), QDateTime::currentDateTime(), collected_by, std::move(settings),
            store.on_server() ? report::history_server_text(store.path()) : report::history_file_text(store.path())};
}

ReadResult<std::optional<report::KeywordSection>> newest_keyword_section(Store& store, const QString& keyword,
                                                                         const QString& member) {
    const ReadResult<std::vector<SearchRecord>> newest = store.newest_records(keyword, 0, 1, member);
    if (!newest.ok())
        return newest.failure();
    // No record is a successful read holding an empty optional, distinct from a failure.
    if (newest.rows().empty())
        return std::optional<report::KeywordSection>();
    report::KeywordSection section{newest.rows().front().found, newest.rows().front().searched_at};
    // Regions and volumes come from the same record, so the two lists stay matched. If the newest
    // search, at 10:00, has no regions and one at 9:00 has, the counts are of 10:00 and the
    // regions of 9:00; if none has, the list stays empty.
    if (section.found.regions.isEmpty()) {
        const ReadResult<std::optional<SearchRecord>> with_regions = newest_record_with_regions(store, keyword, member);
        if (!with_regions.ok())
            return with_regions.failure();
        if (const std::optional<SearchRecord>& earlier = with_regions.rows()) {
            section.found.regions = earlier->found.regions;
            section.found.volumes = earlier->found.volumes;
            section.regions_searched_at = earlier->searched_at;
        }
    }
    return std::optional<report::KeywordSection>(std::move(section));
}

} // namespace history
