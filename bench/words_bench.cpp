/*
 * Times the splitting of generated keywords into words and their grouping by root, beside a plain
 * character count, and measures what loading the lexicons costs in time and resident memory. The
 * keyword list and one segmenter live in function-local statics, so each is built at first use and
 * then shared. The two lexicon benchmarks load segmenters of their own instead.
 */
#include "root_words/keyword_roots.h"
#include "root_words/segmenter.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Splitting and grouping 10,000 mined keywords with the lexicons loaded, beside the floor of counting their
// characters into a table; loading the lexicons; and the memory they take.
namespace {

constexpr std::size_t keyword_count = 10000;

// Mined keywords look like this: a place or a trade, what is sought, and often a question.
const std::vector<std::string>& mined_keywords() {
    static const std::vector<std::string> keywords = [] {
        const char* places[] = {"北京", "上海", "广州", "深圳", "杭州", "成都", "武汉", "农村", "网上", "淘宝"};
        const char* trades[] = {"奶茶店", "火锅店", "服装店", "宠物医院", "装修公司", "英语培训", "少儿编程",
                                "二手车", "短视频", "外贸",   "网店",     "美容院",   "健身房",   "便利店",
                                "花店",   "小吃",   "烧烤",   "民宿",     "驾校",     "家政"};
        const char* wants[] = {"加盟",   "加盟费用", "开店流程", "创业项目",     "怎么做", "多少钱", "排名",
                               "哪家好", "运营方案", "赚钱吗",   "需要什么手续", "利润",   "投资",   "选址",
                               "装修",   "招聘",     "转让",     "培训班",       "技巧",   "攻略"};
        std::vector<std::string> made;
        // The three indexes turn like the digits of a counter: the place on every step, the trade
        // every 10, the want every 200, so 4,000 combinations pass before one repeats. From there
        // a year suffix keeps the keywords distinct: i = 4321 gives 上海, 健身房, 加盟费用 and 1年.
        for (std::size_t i = 0; made.size() < keyword_count; ++i)
            made.push_back(std::string(places[i % 10]) + trades[(i / 10) % 20] + wants[(i / 200) % 20] +
                           (i >= 4000 ? std::to_string(i / 4000) + "年" : std::string()));
        return made;
    }();
    return keywords;
}

roots::Segmenter& loaded_segmenter() {
    static const std::unique_ptr<roots::Segmenter> segmenter = roots::Segmenter::load(FRISO_LEXICON_FOLDER);
    return *segmenter;
}

// Reads the process's resident size from a status line such as "VmRSS:   20480 kB": substr(6)
// drops the label, and stol skips the blanks and stops before the unit. Gives 0 when the file
// cannot be opened or holds no such line.
long resident_kilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void segment_and_group_10000(benchmark::State& state) {
    // Fetched before the timed loop, so that loading the lexicons does not count as splitting.
    roots::Segmenter& segmenter = loaded_segmenter();
    for (auto _ : state) {
        // Both are filled anew on every pass because KeywordRoots is given them by move; entry i
        // of each belongs to keyword i.
        std::vector<roots::KeywordFigures> figures;
        std::vector<std::vector<std::string>> split;
        figures.reserve(keyword_count);
        split.reserve(keyword_count);
        for (std::size_t i = 0; i < keyword_count; ++i) {
            figures.push_back(
                {mined_keywords()[i], static_cast<long long>(i), static_cast<long long>(i % 7), i % 3 == 0});
            split.push_back(segmenter.words(mined_keywords()[i]));
        }
        const roots::KeywordRoots roots(std::move(figures), std::move(split));
        const std::vector<std::string> groups = roots.suggest_groups({}, 10);
        benchmark::DoNotOptimize(roots.group_figures(groups));
    }
}

// The least any counting of the keywords does: each character into a table.
void count_characters_10000(benchmark::State& state) {
    for (auto _ : state) {
        std::unordered_map<std::string, int> counts;
        for (const std::string& keyword : mined_keywords())
            for (std::size_t at = 0; at + 3 <= keyword.size(); at += 3)
                ++counts[keyword.substr(at, 3)];
        benchmark::DoNotOptimize(counts);
    }
}

void load_lexicons(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(roots::Segmenter::load(FRISO_LEXICON_FOLDER));
}

void lexicon_memory(benchmark::State& state) {
    for (auto _ : state) {
        const long before = resident_kilobytes();
        // Still alive at the second reading below, so the difference includes what it holds; 20480
        // kB more is reported as 20 MB.
        const std::unique_ptr<roots::Segmenter> segmenter = roots::Segmenter::load(FRISO_LEXICON_FOLDER);
        state.counters["added_MB"] = double(resident_kilobytes() - before) / 1024;
    }
}

} // namespace

// First, before any load has left freed memory behind for the next to reuse.
BENCHMARK(lexicon_memory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(load_lexicons)->Unit(benchmark::kMillisecond);
BENCHMARK(segment_and_group_10000)->Unit(benchmark::kMillisecond);
BENCHMARK(count_characters_10000)->Unit(benchmark::kMillisecond);
