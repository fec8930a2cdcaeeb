#pragma once

#include "values/mining_run.h"

#include <deque>
#include <random>
#include <vector>

// A mining run of `keywords` keywords grown breadth first from `seeds` seeds, as the dialog would hold it: each
// keyword lists up to 24 new ones, some in both lists, some of them also listing an earlier keyword again, with
// query counts from none to a hundred thousand. The same arguments give the same run.
inline std::vector<collect::MinedKeyword> generated_run(int keywords, int seeds, unsigned seed = 1) {
    std::mt19937 random(seed);
    std::vector<collect::MinedKeyword> run;
    run.reserve(static_cast<std::size_t>(keywords));
    std::deque<std::size_t> waiting;
    const auto add = [&](const QString& source, int level) {
        collect::MinedKeyword mined;
        mined.found.keyword = QStringLiteral("关键字%1").arg(run.size());
        mined.level = level;
        mined.source = source;
        if (random() % 10 != 0) {
            mined.found.total_count = static_cast<int>(random() % 4 == 0 ? random() % 100000 : random() % 500);
            mined.found.biz_count = static_cast<int>(random() % (mined.found.total_count + 1));
            mined.found.total = QString::number(mined.found.total_count);
            mined.found.biz = QString::number(mined.found.biz_count);
            mined.found.opportunity = random() % 3 == 0;
            mined.found.verdict = search::verdict_text(mined.found.opportunity);
        }
        waiting.push_back(run.size());
        run.push_back(std::move(mined));
    };
    for (int i = 0; i < seeds && int(run.size()) < keywords; ++i)
        add(QString(), 0);
    while (!waiting.empty() && int(run.size()) < keywords) {
        const std::size_t source = waiting.front();
        waiting.pop_front();
        const int listed = static_cast<int>(random() % 25);
        for (int i = 0; i < listed && int(run.size()) < keywords; ++i) {
            add(run[source].found.keyword, run[source].level + 1);
            const QString keyword = run.back().found.keyword;
            const unsigned list = random() % 5;
            if (list != 0)
                run[source].found.similar.append(keyword);
            if (list == 0 || list == 4)
                run[source].found.exact.append(keyword);
        }
        run[source].found.similar.append(run[source / 2].found.keyword); // one already met
    }
    return run;
}
