/*
 * Makes up search numbers for a keyword and wraps them in a JSON reply. Whether the keyword holds
 * an opportunity is settled first, and that picks the range its demand is drawn from.
 */
#include "keyword_statistics.h"

#include "json_text.h"
#include "keyword_dice.h"
#include "keyword_graph.h"

namespace standin {
namespace {

// The graph takes precedence over the fixed keywords. Just the last case draws from the dice,
// which moves the sequence on for the numbers that follow.
bool holds_opportunity_by_design(std::string_view keyword, KeywordDice& dice) {
    if (const GraphKeyword* in_graph = graph_keyword(keyword))
        return in_graph->opportunity;
    if (keyword == opportunity_keyword)
        return true;
    if (keyword == no_opportunity_keyword)
        return false;
    return dice.between(1, 10) <= 7;
}

} // namespace

std::optional<KeywordStatistics> keyword_statistics(std::string_view keyword) {
    if (const GraphKeyword* in_graph = graph_keyword(keyword);
        keyword == no_result_keyword || (in_graph && !in_graph->known))
        return std::nullopt;
    KeywordDice dice(keyword, "statistics");
    // The order of the draws is part of the result; swapping them changes the numbers of existing
    // keywords.
    const bool opportunity = holds_opportunity_by_design(keyword, dice);
    KeywordStatistics numbers;
    numbers.total = dice.between(2000, 400000);
    // Percent of total: 20..80 gives a ratio of 1.25..5, 130..300 a ratio of 0.33..0.77.
    const int percent = opportunity ? dice.between(20, 80) : dice.between(130, 300);
    // A total of 2000 at 20 percent gives 400, a ratio of 5.
    numbers.biz = static_cast<int>(static_cast<long long>(numbers.total) * percent / 100);
    return numbers;
}

std::string statistics_reply(std::string_view keyword) {
    const auto numbers = keyword_statistics(keyword);
    if (!numbers)
        return R"({"status":1,"msg":"no data","data":{}})";
    // Both numbers are sent as quoted strings.
    return R"({"status":0,"msg":"","data":{"word":)" + json_string(keyword) + R"(,"biznum":")" +
           std::to_string(numbers->biz) + R"(","totalnum":")" + std::to_string(numbers->total) + R"("}})";
}

} // namespace standin
