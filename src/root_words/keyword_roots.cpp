/*
 * Works out once, in the constructor, which keywords hold each root and what their figures add up
 * to, then answers from that how keywords are chosen and grouped. words_ leads from a keyword to
 * its roots and holders_ from a root back to its keywords, both by the keyword's index.
 * suggest_groups relies on the order in which the constructor sorts roots_.
 */
#include "root_words/keyword_roots.h"

#include <algorithm>
#include <tuple>

namespace roots {

namespace {

constexpr int fewest_keywords_of_a_suggested_group = 2;

} // namespace

void Figures::add(const KeywordFigures& keyword) {
    ++keywords;
    searches += keyword.searches;
    demand += keyword.demand;
    opportunities += keyword.opportunity ? 1 : 0;
}

KeywordRoots::KeywordRoots(std::vector<KeywordFigures> keywords, std::vector<std::vector<std::string>> words)
    : keywords_(std::move(keywords)), words_(std::move(words)) {
    // Makes the two lists equally long, so that any keyword's index is good for both: a keyword
    // without a list of words gets an empty one, and lists beyond the last keyword are dropped.
    words_.resize(keywords_.size());
    // A word given twice for one keyword would enter it twice here and count its figures double.
    for (std::size_t keyword = 0; keyword < keywords_.size(); ++keyword)
        for (const std::string& word : words_[keyword])
            holders_[word].push_back(keyword);
    roots_.reserve(holders_.size());
    for (const auto& [root, holders] : holders_) {
        RootFigures figures{root, {}};
        for (std::size_t keyword : holders)
            figures.figures.add(keywords_[keyword]);
        roots_.push_back(std::move(figures));
    }
    // The counts of `a` and `b` are swapped to put the larger first, while the root's text runs
    // upwards. A root with 5 keywords and 100 searches comes before one with 3 keywords and 900.
    std::sort(roots_.begin(), roots_.end(), [](const RootFigures& a, const RootFigures& b) {
        return std::tie(b.figures.keywords, b.figures.searches, a.root) <
               std::tie(a.figures.keywords, a.figures.searches, b.root);
    });
}

// The index is not checked: it must be below keywords().size().
bool KeywordRoots::holds(std::size_t keyword, std::string_view root) const {
    const std::vector<std::string>& words = words_[keyword];
    return std::find(words.begin(), words.end(), root) != words.end();
}

bool KeywordRoots::matches(std::size_t keyword, const std::vector<std::string>& roots, RootMatch match) const {
    if (roots.empty())
        return true;
    const auto held = [&](const std::string& root) { return holds(keyword, root); };
    return match == RootMatch::all ? std::all_of(roots.begin(), roots.end(), held)
                                   : std::any_of(roots.begin(), roots.end(), held);
}

std::string KeywordRoots::group_of(std::size_t keyword, const std::vector<std::string>& groups) const {
    for (const std::string& group : groups)
        if (holds(keyword, group))
            return group;
    return std::string(other_group);
}

std::vector<RootFigures> KeywordRoots::group_figures(const std::vector<std::string>& groups) const {
    std::vector<RootFigures> figures;
    figures.reserve(groups.size() + 1);
    for (const std::string& group : groups)
        figures.push_back({group, {}});
    RootFigures other{std::string(other_group), {}};
    for (std::size_t keyword = 0; keyword < keywords_.size(); ++keyword) {
        // The first group held takes the keyword, the same rule as in group_of, so each keyword is
        // counted once and the groups' keywords add up to all of them.
        const auto group =
            std::find_if(groups.begin(), groups.end(), [&](const std::string& root) { return holds(keyword, root); });
        RootFigures& into = group == groups.end() ? other : figures[std::size_t(group - groups.begin())];
        into.figures.add(keywords_[keyword]);
    }
    if (other.figures.keywords > 0)
        figures.push_back(std::move(other));
    return figures;
}

// Greedy: with A held by keywords 0, 1, 2, B by 1, 2 and C by 3, 4, it suggests A, then C, as B
// adds nothing new.
std::vector<std::string> KeywordRoots::suggest_groups(const std::vector<std::string>& groups, std::size_t count) const {
    std::vector<bool> covered(keywords_.size(), false);
    const auto cover = [&](const std::string& root) {
        if (const auto holders = holders_.find(root); holders != holders_.end())
            for (std::size_t keyword : holders->second)
                covered[keyword] = true;
    };
    std::for_each(groups.begin(), groups.end(), cover);
    std::vector<std::string> suggested;
    while (suggested.size() < count) {
        const RootFigures* best = nullptr;
        // One below the least allowed, so that the strict comparisons below accept a root covering
        // exactly two.
        int best_cover = fewest_keywords_of_a_suggested_group - 1;
        for (const RootFigures& root : roots_) {
            if (root.figures.keywords <= best_cover)
                break; // the roots come by keyword count: none further can cover more
            const std::vector<std::size_t>& holders = holders_.at(root.root);
            const auto uncovered = static_cast<int>(
                std::count_if(holders.begin(), holders.end(), [&](std::size_t k) { return !covered[k]; }));
            // On a tie the root earlier in roots_ stays, which is the one with more keywords or
            // searches.
            if (uncovered > best_cover) {
                best = &root;
                best_cover = uncovered;
            }
        }
        if (!best)
            break;
        suggested.push_back(best->root);
        cover(best->root);
    }
    return suggested;
}

} // namespace roots
