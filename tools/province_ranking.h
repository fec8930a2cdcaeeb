#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standin {

struct ProvinceDemand {
    std::string province;
    int volume = 0;
};

// Ten provinces by falling demand for `keyword` (strictly descending volumes); none for the keyword without
// statistics.
std::vector<ProvinceDemand> province_ranking(std::string_view keyword);

// The JSON reply of the regional query. The client drops the first run of Chinese characters and the first and
// third runs of digits, and shows the rest as two side-by-side lists. The layout puts exactly one run of each
// kind where a deletion falls, so that region i and volume i stand in the same row:
//   {"status":0,"title":"地区排行","top":{"prov":"北京","pv":812,"share":23},"others":[{"prov":"广东","pv":700},...]}
//   Chinese runs: 地区排行 (dropped), then the provinces in order.
//   Digit runs:   0 (status, dropped), 812 (first volume), 23 (leader's percent share, dropped), then the others.
// No other field holds a digit or a Chinese character.
std::string province_reply(std::string_view keyword);

} // namespace standin
