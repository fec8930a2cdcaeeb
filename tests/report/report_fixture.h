/*
 * Builds the fixed findings, provenance and mining run that the report tests render, so that
 * expected figures can be worked out from a handful of arguments. mining_run() is put together
 * from findings() and without_data(), so a change to either shows in the mining tables too.
 */
#pragma once

#include "report/report.h"

#include <QTimeZone>

// What a few searches found, as the keyword service's stand-in answers them.
inline search::Findings findings(const QString& keyword, int total, int biz, QStringList regions = {},
                                 QStringList volumes = {}) {
    // Regions and volumes belong together by position and must be given in the same order.
    search::Findings found;
    found.keyword = keyword;
    found.total = QString::number(total);
    found.biz = QString::number(biz);
    found.total_count = total;
    found.biz_count = biz;
    // At least half must be 明确需求: 50 of 100 counts, 20 of 100 does not, and a total of 0 never
    // does.
    found.opportunity = biz * 2 >= total && total > 0;
    found.verdict = search::verdict_text(found.opportunity);
    found.similar = {keyword + QStringLiteral("项目"), QStringLiteral("大学生") + keyword};
    found.exact = {keyword + QStringLiteral("加盟")};
    found.regions = std::move(regions);
    found.volumes = std::move(volumes);
    return found;
}

// Everything but the keyword keeps its default, which the report shows as 没有找到相关信息.
inline search::Findings without_data(const QString& keyword) {
    search::Findings found;
    found.keyword = keyword;
    return found;
}

inline QDateTime noon_utc() {
    return QDateTime(QDate(2027, 1, 4), QTime(12, 0), QTimeZone::utc());
}

inline report::Provenance provenance() {
    return {report::program_text(),
            noon_utc(),
            QStringLiteral("命令行 --mine"),
            {{QStringLiteral("挖掘层数"), QStringLiteral("2")}},
            QStringLiteral("/home/研究员/history.sqlite")};
}

// A mining run from 创业: its seed, two keywords found from it (one without data) and one found from those.
inline report::MiningSection mining_run() {
    report::MiningSection run;
    // The report shows the last two as 300 个关键字 and 2 秒, so the 2000 is in milliseconds.
    run.settings = {{QStringLiteral("创业")}, 2, 300, 2000};
    run.mined = {
        {findings(QStringLiteral("创业"), 100, 20, {QStringLiteral("广东"), QStringLiteral("北京")},
                  {QStringLiteral("640"), QStringLiteral("30")}),
         0, QString()},
        {findings(QStringLiteral("创业项目"), 80, 60, {QStringLiteral("广东省")}, {QStringLiteral("60")}), 1,
         QStringLiteral("创业")},
        {without_data(QStringLiteral("创业冷门")), 1, QStringLiteral("创业")},
        {findings(QStringLiteral("大学生创业项目"), 40, 30), 2, QStringLiteral("创业项目")},
    };
    run.waiting = 5;
    return run;
}
