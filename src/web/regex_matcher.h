#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace web {

// One regular expression over one GBK text, with fixed settings: case-insensitive, multiline, all matches,
// ECMAScript-style \uXXXX escapes, \d ASCII only, the dot never crossing a line feed. Indexes are 1-based and
// nothing fails loudly: a rejected pattern gives false and no matches, an index out of range the empty text.
class RegexMatcher {
public:
    RegexMatcher();
    ~RegexMatcher();
    RegexMatcher(const RegexMatcher&) = delete;
    RegexMatcher& operator=(const RegexMatcher&) = delete;

    bool execute(std::string_view pattern, std::string_view subject);
    int match_count() const;
    std::string match_text(int index) const;
    std::string submatch_text(int match_index, int group_index) const;

private:
    struct Matches;
    std::unique_ptr<Matches> matches_;
};

} // namespace web
