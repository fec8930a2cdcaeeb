/*
 * Holds the results a fault search should give and the record that makes every query yield
 * something. The outcomes are filled by position, messages first and then rows, so a change in the
 * order of the fields must be followed here.
 */
#include "search_expectations.h"

#include "keyword_statistics.h"
#include "web/charset.h"

namespace {

// These strings are built at start-up, so the functions using them should not run in another
// file's static initialiser; the test tables hold the functions, not their results.
const QString no_information = QStringLiteral("没有找到相关信息");
const QString opportunity = QStringLiteral("蕴含商机");

std::string gbk(std::string_view utf8) {
    return web::utf8_to_gbk(utf8);
}

} // namespace

QStringList healthy_row() {
    const auto statistics = standin::keyword_statistics(searched_keyword);
    return {QString::fromUtf8(searched_keyword.data(), static_cast<qsizetype>(searched_keyword.size())),
            QString::number(statistics->total), QString::number(statistics->biz), opportunity};
}

SearchOutcome nothing_found() {
    return {{no_information}, {}, {}, {}, {}, {}};
}

SearchOutcome statistics_row_only() {
    return {{}, {healthy_row()}, {}, {}, {}, {}};
}

std::string record_utf8(std::string_view between_runs) {
    // The digits run 0, 50, 100 in this order, so dropping the first and third leaves 50 as the
    // only volume.
    std::string record = R"({"status":0,"data":{"word":"创业","biznum":"50","totalnum":"100"},"list":["甲乙)";
    return record.append(between_runs).append(R"(丙丁"]})");
}

std::string record_gbk(std::string_view between_runs) {
    std::string record = gbk(R"({"status":0,"data":{"word":"创业","biznum":"50","totalnum":"100"},"list":["甲乙)");
    // Only the fixed halves are converted, since the bytes between them may be deliberately
    // invalid.
    return record.append(between_runs).append(gbk(R"(丙丁"]})"));
}

SearchOutcome record_outcome() {
    // The exact and regional lists drop their first run; the volumes drop the first and third runs of digits.
    return {{},
            {{QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("50"), opportunity}},
            {QStringLiteral("创业"), QStringLiteral("甲乙"), QStringLiteral("丙丁")},
            {QStringLiteral("甲乙"), QStringLiteral("丙丁")},
            {QStringLiteral("甲乙"), QStringLiteral("丙丁")},
            {QStringLiteral("50")}};
}
