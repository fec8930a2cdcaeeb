/*
 * Produces the similar and exact keyword lists and wraps them in JSON replies. Both lists come
 * from the keyword graph when it knows the keyword; otherwise they are put together from fixed
 * word tables by dice, provided the keyword has statistics. The replies add a volume to each word
 * with dice of their own, so the volume rolls do not disturb the choice of words.
 */
#include "related_keywords.h"

#include "json_text.h"
#include "keyword_dice.h"
#include "keyword_graph.h"
#include "keyword_statistics.h"

#include <algorithm>
#include <array>
#include <utility>

namespace standin {
namespace {

constexpr std::array<std::string_view, 14> endings = {"项目", "加盟", "好项目", "点子", "贷款", "计划书", "培训",
                                                      "论坛", "致富", "故事",   "政策", "基金", "案例",   "指南"};
constexpr std::array<std::string_view, 10> beginnings = {"大学生", "农村", "如何", "小本", "网上",
                                                         "女性",   "在家", "个人", "青年", "免费"};
constexpr std::array<std::string_view, 8> business_terms = {"赚钱项目", "小生意", "开店",     "加盟店",
                                                            "致富经",   "做生意", "投资理财", "副业"};

// `count` distinct elements of `words`, in an order that depends on the dice only.
template <std::size_t N>
std::vector<std::string_view> pick(const std::array<std::string_view, N>& words, int count, KeywordDice& dice) {
    // A partial shuffle on a copy, as the tables are constant: step i swaps a random element from
    // the unsettled rest into place i, so none is picked twice. A count above N yields just N
    // elements.
    std::array<std::string_view, N> pool = words;
    std::vector<std::string_view> picked;
    for (int i = 0; i < count && static_cast<std::size_t>(i) < N; ++i) {
        std::swap(pool[i], pool[dice.between(i, static_cast<int>(N) - 1)]);
        picked.push_back(pool[i]);
    }
    return picked;
}

std::string keyword_list_json(const std::vector<std::string>& keywords, KeywordDice& dice) {
    std::string out = "[";
    for (const auto& keyword : keywords) {
        // Only the opening bracket is there before the first entry, so a longer text means a comma
        // is due. An empty list comes out as [].
        if (out.size() > 1)
            out += ',';
        out += R"({"word":)" + json_string(keyword) + R"(,"pv":)" + std::to_string(dice.between(50, 90000)) + "}";
    }
    return out + "]";
}

} // namespace

std::vector<std::string> similar_keywords(std::string_view keyword) {
    // The graph is asked first, so its keywords get their lists even when they have no statistics.
    if (const GraphKeyword* in_graph = graph_keyword(keyword))
        return in_graph->similar;
    if (!keyword_statistics(keyword))
        return {};
    KeywordDice dice(keyword, "similar");
    const int count = dice.between(8, 15);
    // The general terms are part of the count, not added to it. That leaves 4 (8 - 4) to 13 (15 -
    // 2) endings, which the table of 14 can supply without falling short.
    const int general = dice.between(2, 4);
    std::vector<std::string> keywords;
    for (auto ending : pick(endings, count - general, dice))
        keywords.push_back(std::string(keyword) + std::string(ending));
    for (auto term : pick(business_terms, general, dice))
        keywords.emplace_back(term);
    return keywords;
}

std::vector<std::string> exact_keywords(std::string_view keyword) {
    if (const GraphKeyword* in_graph = graph_keyword(keyword))
        return in_graph->exact;
    if (!keyword_statistics(keyword))
        return {};
    KeywordDice dice(keyword, "exact");
    // The roll stays 6 to 12 so that every keyword keeps its list; no more exact keywords than beginnings.
    const int count = std::min(dice.between(6, 12), static_cast<int>(beginnings.size()));
    // Both picks must hold count elements, because the loop indexes them in parallel. The cap at
    // the number of beginnings ensures it, as there are more endings than beginnings.
    const auto heads = pick(beginnings, count, dice);
    const auto tails = pick(endings, count, dice);
    std::vector<std::string> keywords;
    // With i = 0 the keyword gets a beginning, with i = 1 an ending, with i = 2 both, and then the
    // pattern repeats.
    for (int i = 0; i < count; ++i) {
        // Every third keyword has both a beginning and an ending, the others one of the two.
        const bool head = i % 3 != 1;
        const bool tail = i % 3 != 0;
        keywords.push_back((head ? std::string(heads[i]) : "") + std::string(keyword) +
                           (tail ? std::string(tails[i]) : ""));
    }
    return keywords;
}

std::string similar_reply(std::string_view keyword) {
    // A label different from the one used for the word list gives the volumes separate dice.
    KeywordDice dice(keyword, "similar volumes");
    return R"({"status":0,"data":{"list":)" + keyword_list_json(similar_keywords(keyword), dice) + "}}";
}

std::string exact_reply(std::string_view keyword) {
    KeywordDice dice(keyword, "exact volumes");
    return R"({"status":0,"title":"精确关键字","data":{"list":)" + keyword_list_json(exact_keywords(keyword), dice) +
           "}}";
}

} // namespace standin
