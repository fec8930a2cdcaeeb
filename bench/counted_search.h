#pragma once

#include "replies/statistics_reply.h"
#include "values/findings.h"

// A search of `keyword` that found these counts, with the verdict the service's figures give: the benches' and
// pictures' histories are made of them.
inline search::Findings counted_search(const QString& keyword, int total, int biz) {
    search::Findings found;
    found.keyword = keyword;
    found.total_count = total;
    found.biz_count = biz;
    found.total = QString::number(total);
    found.biz = QString::number(biz);
    found.opportunity = search::holds_opportunity(total, biz);
    found.verdict = search::verdict_text(found.opportunity);
    return found;
}
