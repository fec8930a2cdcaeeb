/*
 * Asks the service for one keyword's statistics and writes the figures into the caller's findings,
 * which stay untouched when the reply cannot be read.
 */
#include "replies/keyword_service_paths.h"
#include "replies/statistics_reply.h"
#include "search/queries.h"

#include "qtext/gbk_text.h"

namespace search {

void query_keyword_statistics(KeywordPoster& poster, Findings& found) {
    const std::string reply = web::gbk_text(poster.post({"关键字统计", statistics_path, "word="}));
    const std::optional<KeywordStatistics> statistics = read_keyword_statistics(reply);
    if (!statistics)
        return;
    found.total = qtext::from_gbk(statistics->totalnum);
    found.biz = qtext::from_gbk(statistics->biznum);
    found.total_count = count_from_text(statistics->totalnum);
    found.biz_count = count_from_text(statistics->biznum);
    // Works on the two counts stored just above, and the verdict on this result, so these
    // assignments must keep their order.
    found.opportunity = holds_opportunity(found.total_count, found.biz_count);
    found.verdict = verdict_text(found.opportunity);
}

} // namespace search
