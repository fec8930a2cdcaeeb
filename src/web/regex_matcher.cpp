#include "web/regex_matcher.h"

#include "web/charset.h"
#include "web/internal/pcre2_handles.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace web {

namespace {

// \C could end a match inside a UTF-8 character, and the next search of the all-matches loop, which skips the
// UTF check, would then start there: such patterns are refused.
constexpr uint32_t compile_options =
    PCRE2_UTF | PCRE2_CASELESS | PCRE2_MULTILINE | PCRE2_ALT_BSUX | PCRE2_NEVER_BACKSLASH_C;

pcre2::Code compile(const std::string& utf8_pattern) {
    pcre2::CompileContext context(pcre2_compile_context_create(nullptr));
    if (!context)
        return nullptr;
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
    int error = 0;
    PCRE2_SIZE error_offset = 0;
    pcre2::Code code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8_pattern.data()), utf8_pattern.size(),
                                   compile_options | PCRE2_NO_UTF_CHECK, &error, &error_offset, context.get()));
    if (code)
        pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE); // the interpreter still runs when this fails
    return code;
}

// Compiling and JIT-compiling a pattern costs more than matching it over a short reply, and the program uses a few
// fixed patterns: each thread keeps the ones it compiled last.
constexpr std::size_t cached_patterns = 8;

const pcre2_code* compiled(const std::string& utf8_pattern) {
    thread_local std::vector<std::pair<std::string, pcre2::Code>> cache;
    for (const auto& [text, code] : cache)
        if (text == utf8_pattern)
            return code.get();
    pcre2::Code code = compile(utf8_pattern);
    if (!code)
        return nullptr;
    if (cache.size() == cached_patterns)
        cache.erase(cache.begin());
    cache.emplace_back(utf8_pattern, std::move(code));
    return cache.back().second.get();
}

// A match context with its JIT stack, made once per thread: creating the stack maps and unmaps memory each time.
pcre2_match_context* thread_match_context() {
    thread_local const pcre2::MatchContext context(pcre2_match_context_create(nullptr));
    thread_local const pcre2::JitStack stack(pcre2_jit_stack_create(32 * 1024, 4 * 1024 * 1024, nullptr));
    if (context && stack)
        pcre2_jit_stack_assign(context.get(), nullptr, stack.get());
    return context.get();
}

std::size_t next_character(const std::string& utf8, std::size_t offset) {
    ++offset;
    while (offset < utf8.size() && (static_cast<unsigned char>(utf8[offset]) & 0xC0) == 0x80)
        ++offset;
    return offset;
}

} // namespace

// The subject in UTF-8 and, per match, the byte spans of the whole match and of each group.
struct RegexMatcher::Matches {
    std::string subject;
    std::size_t spans_per_match = 1;
    std::vector<PCRE2_SIZE> spans; // start and end per span, PCRE2_UNSET for a group that took no part

    int count() const { return static_cast<int>(spans.size() / (2 * spans_per_match)); }

    std::string span_text(int match_index, int span_index) const {
        if (match_index < 1 || match_index > count() || span_index < 0 ||
            static_cast<std::size_t>(span_index) >= spans_per_match)
            return {};
        const std::size_t at = 2 * ((static_cast<std::size_t>(match_index) - 1) * spans_per_match + span_index);
        const PCRE2_SIZE start = spans[at];
        const PCRE2_SIZE end = spans[at + 1];
        if (start == PCRE2_UNSET || end <= start)
            return {};
        return utf8_to_gbk_all(std::string_view(subject).substr(start, end - start));
    }

    bool collect(const pcre2_code* code);

    void add(const PCRE2_SIZE* ovector, int set_pairs) {
        for (std::size_t pair = 0; pair < spans_per_match; ++pair) {
            const bool set = pair < static_cast<std::size_t>(set_pairs);
            spans.push_back(set ? ovector[2 * pair] : PCRE2_UNSET);
            spans.push_back(set ? ovector[2 * pair + 1] : PCRE2_UNSET);
        }
    }
};

// All matches, left to right. After an empty match the search retries at the same place for a non-empty one,
// then moves on by one whole character, so that the loop always advances.
bool RegexMatcher::Matches::collect(const pcre2_code* code) {
    pcre2::MatchData data(pcre2_match_data_create_from_pattern(code, nullptr));
    pcre2_match_context* context = thread_match_context();
    if (!data || !context)
        return false;

    const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
    const std::size_t length = subject.size();
    std::size_t offset = 0;
    uint32_t retry_options = 0;
    for (;;) {
        const int result =
            pcre2_match(code, text, length, offset, retry_options | PCRE2_NO_UTF_CHECK, data.get(), context);
        if (result == PCRE2_ERROR_NOMATCH) {
            if (retry_options == 0)
                return true;
            offset = next_character(subject, offset);
            retry_options = 0;
            continue;
        }
        if (result < 0)
            return false;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
        if (ovector[0] > ovector[1]) // \K in a lookaround can end a match before its start
            return false;
        add(ovector, result);
        offset = ovector[1];
        const bool empty = ovector[0] == ovector[1];
        if (empty && offset >= length)
            return true;
        retry_options = empty ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    }
}

RegexMatcher::RegexMatcher() = default;
RegexMatcher::~RegexMatcher() = default;

bool RegexMatcher::execute(std::string_view pattern, std::string_view subject) {
    matches_.reset();
    const pcre2_code* code = compiled(gbk_to_utf8(pattern));
    if (!code)
        return false;
    uint32_t group_count = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &group_count);

    auto matches = std::make_unique<Matches>();
    matches->subject = gbk_to_utf8(subject);
    matches->spans_per_match = group_count + 1;
    if (!matches->collect(code))
        return false;
    matches_ = std::move(matches);
    return true;
}

int RegexMatcher::match_count() const {
    return matches_ ? matches_->count() : 0;
}

std::string RegexMatcher::match_text(int index) const {
    return matches_ ? matches_->span_text(index, 0) : "";
}

std::string RegexMatcher::submatch_text(int match_index, int group_index) const {
    if (!matches_ || group_index < 1)
        return {};
    return matches_->span_text(match_index, group_index);
}

} // namespace web
