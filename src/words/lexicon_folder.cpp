/*
 * Picks friso's lexicon folder by looking for its index file.
 */
#include "words/lexicon_folder.h"

#include <filesystem>

namespace words {

std::string lexicon_folder(const std::string& program_folder) {
    const std::filesystem::path beside = std::filesystem::path(program_folder) / "friso";
    // With this, a failed lookup counts as absent instead of throwing.
    std::error_code error;
    if (std::filesystem::exists(beside / "friso.lex.ini", error))
        return beside.string();
    return FRISO_LEXICON_FOLDER;
}

} // namespace words
