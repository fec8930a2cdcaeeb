/*
 * Cuts a text into its distinct words with friso, round the words that must stay whole.
 * Segmenter::load prepares the dictionary, set_user_words sets the words to protect, and `words`
 * hands friso only the stretches between protected ones. All that is found passes through `keep`,
 * which drops what is no use as a root. Positions and lengths are in bytes of UTF-8.
 */
#include "root_words/segmenter.h"

#include "root_words/utf8_path.h"

extern "C" {
#include <friso.h>
}

#include <algorithm>
#include <array>
#include <cstring>

namespace roots {

namespace {

// The question and filler words of searches, which say nothing of what is sought. The longer ones are also kept
// whole, so that the dictionary cannot join them to their neighbours (多少钱 as 多 / 少钱).
constexpr std::array<std::string_view, 16> own_stop_words = {"怎么", "怎么样", "怎样", "如何", "什么", "为什么",
                                                             "哪个", "哪些",   "哪里", "哪家", "多少", "的",
                                                             "了",   "吗",     "呢",   "吧"};

// Words of today's online trade that friso's lexicons, made before them, would cut apart (短视频 as 短 / 视频).
constexpr std::array<const char*, 24> trade_words = {
    "短视频", "公众号", "小程序",   "视频号", "朋友圈", "自媒体", "抖音", "快手", "拼多多", "小红书", "闲鱼", "带货",
    "直播间", "网红",   "跨境电商", "电商",   "独立站", "种草",   "私域", "副业", "宝妈",   "手机壳", "真题", "网课"};

constexpr unsigned max_word_characters = 5;
constexpr unsigned utf8_bytes_per_character = 3;

// The length told by a character's first byte: 手 begins with 0xE6 and has 3. A stray continuation
// byte counts as 1, so a scan moves on even in broken text.
std::size_t character_length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    return lead >= 0xC0 ? 2 : 1;
}

// At least, not exactly: a character cut off at the end counts as a single one too.
bool is_single_character(std::string_view word) {
    return !word.empty() && character_length(static_cast<unsigned char>(word.front())) >= word.size();
}

bool is_own_stop_word(std::string_view word) {
    return std::find(own_stop_words.begin(), own_stop_words.end(), word) != own_stop_words.end();
}

bool file_exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(utf8_path(path), error);
}

} // namespace

// Owns friso's three handles together. Copying is ruled out, as two owners would free the same
// handles twice.
struct Segmenter::Friso {
    friso_t friso = friso_new();
    friso_config_t config = friso_new_config();
    friso_task_t task = friso_new_task();

    Friso() {
        // Sets friso's defaults, so the choices below must come after it.
        friso_init_config(config);
        config->max_len = max_word_characters;
        config->r_name = 0;
        config->add_syn = 0;
        config->clr_stw = 1;
        config->keep_urec = 0;
        config->en_sseg = 0;
        friso_set_mode(config, __FRISO_COMPLEX_MODE__);
        friso->charset = FRISO_UTF8;
        friso->dic = friso_dic_new();
    }
    ~Friso() {
        friso_free_task(task);
        friso_free_config(config);
        friso_free(friso); // and its dictionary
    }
    Friso(const Friso&) = delete;
    Friso& operator=(const Friso&) = delete;
};

// Returns null when the folder has no friso.lex.ini or when no Chinese word was loaded from it, so
// a Segmenter that exists has a dictionary.
std::unique_ptr<Segmenter> Segmenter::load(const std::string& lexicon_folder) {
    std::string folder = lexicon_folder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    if (!file_exists(folder + "friso.lex.ini"))
        return nullptr;
    auto friso = std::make_unique<Friso>();
    // The limit is in bytes here: 5 characters of 3 bytes make 15.
    friso_dic_load_from_ifile(friso->friso, friso->config, folder.data(),
                              max_word_characters * utf8_bytes_per_character);
    if (friso_spec_dic_size(friso->friso->dic, __LEX_CJK_WORDS__) == 0)
        return nullptr;
    for (const char* word : trade_words)
        if (!friso_dic_match(friso->friso->dic, __LEX_CJK_WORDS__, const_cast<char*>(word)))
            friso_dic_add(friso->friso->dic, __LEX_CJK_WORDS__, strdup(word), nullptr); // the dictionary frees it
    return std::unique_ptr<Segmenter>(new Segmenter(std::move(friso)));
}

Segmenter::Segmenter(std::unique_ptr<Friso> friso) : friso_(std::move(friso)) {
    // Counts the own stop words into longest_protected_, so that `words` protects them even if no
    // user words are ever set.
    set_user_words({});
}

Segmenter::~Segmenter() = default;

// Replaces the earlier user words. An empty word is passed over, as it protects nothing.
void Segmenter::set_user_words(const std::vector<std::string>& user_words) {
    user_words_.clear();
    longest_protected_ = 0;
    for (std::string_view word : own_stop_words)
        longest_protected_ = std::max(longest_protected_, word.size());
    for (const std::string& word : user_words)
        if (!word.empty()) {
            user_words_.insert(word);
            longest_protected_ = std::max(longest_protected_, word.size());
        }
}

// In 手机壳多少钱 the protected 多少 is met at byte 9: 手机壳 goes to friso, 多少 is dropped by `keep` as a
// stop word, and 钱 goes to friso as the rest.
std::vector<std::string> Segmenter::words(std::string_view text) {
    std::vector<std::string> found;
    std::size_t stretch_start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = protected_word_at(text.substr(at));
        if (length == 0) {
            // Moves by whole characters, so a protected word is looked for only where a character
            // begins.
            at += character_length(static_cast<unsigned char>(text[at]));
            continue;
        }
        add_dictionary_words(text.substr(stretch_start, at - stretch_start), found);
        keep(std::string(text.substr(at, length)), found);
        at += length;
        stretch_start = at;
    }
    add_dictionary_words(text.substr(stretch_start), found);
    return found;
}

void Segmenter::add_dictionary_words(std::string_view stretch, std::vector<std::string>& found) {
    if (stretch.empty())
        return;
    std::string text(stretch); // friso reads from a buffer it does not own, till the last token
    friso_set_text(friso_->task, text.data());
    // `keep` takes its word as a string of its own, so the token may be overwritten by the next
    // call.
    while (friso_->config->next_token(friso_->friso, friso_->config, friso_->task))
        keep(friso_->task->token->word, found);
}

std::size_t Segmenter::protected_word_at(std::string_view text) const {
    // The longest is tried first, so that 怎么样 is not taken as 怎么. Stop words of 3 bytes, one
    // character, are not protected, since they also stand inside other words, as 的 in 目的.
    for (std::size_t length = std::min(longest_protected_, text.size()); length > 0; --length) {
        const std::string_view word = text.substr(0, length);
        if (user_words_.count(std::string(word)) || (length > 3 && is_own_stop_word(word)))
            return length;
    }
    return 0;
}

// A stop word stays if the user has named it. Each word is kept once, in the order of first
// appearance, as KeywordRoots needs it.
void Segmenter::keep(std::string word, std::vector<std::string>& found) const {
    if (word.empty() || is_single_character(word) || (is_own_stop_word(word) && !user_words_.count(word)))
        return;
    if (std::find(found.begin(), found.end(), word) == found.end())
        found.push_back(std::move(word));
}

} // namespace roots
