/*
 * Makes up a regional demand table from a keyword's statistics total and dice built from the
 * keyword. The ranking settles names and falling volumes together, and the reply turns it into
 * JSON. A keyword without statistics gives an empty ranking, which the reply handles before it
 * reads a leader.
 */
#include "province_ranking.h"

#include "keyword_dice.h"
#include "keyword_statistics.h"

#include <algorithm>
#include <array>
#include <utility>

namespace standin {
namespace {

constexpr std::array<std::string_view, 16> provinces = {"北京", "广东", "上海", "浙江", "江苏", "山东", "四川", "河南",
                                                        "湖北", "福建", "湖南", "河北", "安徽", "辽宁", "陕西", "重庆"};
constexpr int ranked_provinces = 10;

// Leaves the object open, so that the leader can take its share field before the closing brace.
std::string entry_json(const ProvinceDemand& demand) {
    return R"({"prov":")" + demand.province + R"(","pv":)" + std::to_string(demand.volume);
}

// Needs a non-empty ranking with a positive sum. The share counts the listed volumes only and
// rounds down: 500, 300 and 200 give 50.
int percent_share(const std::vector<ProvinceDemand>& ranking) {
    long long sum = 0;
    for (const auto& demand : ranking)
        sum += demand.volume;
    return static_cast<int>(ranking.front().volume * 100LL / sum);
}

} // namespace

std::vector<ProvinceDemand> province_ranking(std::string_view keyword) {
    const auto numbers = keyword_statistics(keyword);
    if (!numbers)
        return {};
    KeywordDice dice(keyword, "provinces");
    // The big provinces lead more often: shuffle only within a window that slides down the list.
    std::array<std::string_view, provinces.size()> pool = provinces;
    std::vector<ProvinceDemand> ranking;
    // A total of 2000 and a roll of 12 start the leader at 240.
    int volume = static_cast<int>(numbers->total * static_cast<long long>(dice.between(12, 20)) / 100);
    for (int i = 0; i < ranked_provinces; ++i) {
        // Positions before i are settled and never drawn again, so no province repeats. At i = 0
        // the leader comes from the first five names.
        std::swap(pool[i], pool[dice.between(i, std::min(i + 4, static_cast<int>(pool.size()) - 1))]);
        ranking.push_back({std::string(pool[i]), volume});
        // total >= 2000 keeps ten steps of at most 95% strictly falling and above zero.
        volume = volume * dice.between(70, 95) / 100;
    }
    return ranking;
}

std::string province_reply(std::string_view keyword) {
    const auto ranking = province_ranking(keyword);
    if (ranking.empty())
        return R"({"status":0,"title":"地区排行","top":null,"others":[]})";
    std::string out = R"({"status":0,"title":"地区排行","top":)" + entry_json(ranking.front()) + R"(,"share":)" +
                      std::to_string(percent_share(ranking)) + R"(},"others":[)";
    for (std::size_t i = 1; i < ranking.size(); ++i) {
        if (i > 1)
            out += ',';
        out += entry_json(ranking[i]) + "}";
    }
    return out + "]}";
}

} // namespace standin
