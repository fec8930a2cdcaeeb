#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace roots {

// A keyword with what its search found: 昨日百度查询数量, 包含明确需求数量 and whether it holds an opportunity.
struct KeywordFigures {
    std::string keyword;
    long long searches = 0;
    long long demand = 0;
    bool opportunity = false;
};

// What the keywords of a root or a group add up to.
struct Figures {
    int keywords = 0;
    long long searches = 0;
    long long demand = 0;
    int opportunities = 0;

    void add(const KeywordFigures& keyword);
};

struct RootFigures {
    std::string root;
    Figures figures;
};

// Whether a keyword is chosen by holding every root chosen, or any of them.
enum class RootMatch { all, any };

// The group of a keyword that holds no group's root.
inline constexpr std::string_view other_group = "其他";

// The root words (词根) of a list of keywords, each keyword's words given by the segmenter, and the groups made of
// roots: a keyword belongs to the first group, in the groups' order, whose root it holds.
class KeywordRoots {
public:
    KeywordRoots() = default;
    // `words[i]`: the words of `keywords[i]`, each once.
    KeywordRoots(std::vector<KeywordFigures> keywords, std::vector<std::vector<std::string>> words);

    const std::vector<KeywordFigures>& keywords() const { return keywords_; }
    // Every root with its figures: the most keywords first, then the most searches, then by the root's text.
    const std::vector<RootFigures>& roots() const { return roots_; }

    bool holds(std::size_t keyword, std::string_view root) const;
    // Every keyword matches when no root is chosen.
    bool matches(std::size_t keyword, const std::vector<std::string>& roots, RootMatch match) const;
    std::string group_of(std::size_t keyword, const std::vector<std::string>& groups) const;
    // Each group in order, then 其他 when some keyword holds no group's root.
    std::vector<RootFigures> group_figures(const std::vector<std::string>& groups) const;
    // Up to `count` roots to add to `groups`: each time the root held by the most keywords that no group covers yet,
    // as long as it covers at least two.
    std::vector<std::string> suggest_groups(const std::vector<std::string>& groups, std::size_t count) const;

private:
    std::vector<KeywordFigures> keywords_;
    std::vector<std::vector<std::string>> words_;
    std::vector<RootFigures> roots_;
    // The keywords (their indexes) that hold each root.
    std::unordered_map<std::string, std::vector<std::size_t>> holders_;
};

} // namespace roots
