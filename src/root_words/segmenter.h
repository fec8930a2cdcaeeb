#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace roots {

// Splits keywords into words with friso's dictionary (its UTF-8 lexicons, MMSEG's complex mode, no synonyms, no
// name guessing). The user's own words (自定义词) are never cut and win over the dictionary; stop words (friso's and
// the question words of keyword research) and single characters are left out: what remains are the words a
// keyword list can be grouped by. Texts are UTF-8. One thread at a time.
class Segmenter {
public:
    // Nothing when `lexicon_folder` (UTF-8, which the Windows build's friso opens as such) holds no friso.lex.ini
    // or its main lexicon is missing.
    static std::unique_ptr<Segmenter> load(const std::string& lexicon_folder);
    ~Segmenter();
    Segmenter(const Segmenter&) = delete;
    Segmenter& operator=(const Segmenter&) = delete;

    void set_user_words(const std::vector<std::string>& user_words);
    // The words of `text` in their order, each once.
    std::vector<std::string> words(std::string_view text);

private:
    struct Friso;
    explicit Segmenter(std::unique_ptr<Friso> friso);
    // Appends the dictionary's words of a stretch holding no protected word.
    void add_dictionary_words(std::string_view stretch, std::vector<std::string>& found);
    // The longest user word or stop word at the start of `text`: its length in bytes, or 0.
    std::size_t protected_word_at(std::string_view text) const;
    void keep(std::string word, std::vector<std::string>& found) const;

    std::unique_ptr<Friso> friso_;
    std::unordered_set<std::string> user_words_;
    std::size_t longest_protected_ = 0;
};

} // namespace roots
