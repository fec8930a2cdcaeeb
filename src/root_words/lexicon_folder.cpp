/*
 * Chooses the folder of friso's lexicons; outside Windows, the one beside the program is taken
 * only if friso.lex.ini is found in it.
 */
#include "root_words/lexicon_folder.h"

#include "root_words/utf8_path.h"

namespace roots {

std::string lexicon_folder(const std::string& program_folder) {
    const std::filesystem::path beside = utf8_path(program_folder) / "friso";
#ifndef _WIN32
    std::error_code error;
    if (!std::filesystem::exists(beside / "friso.lex.ini", error))
        return FRISO_LEXICON_FOLDER;
#endif
    const std::u8string text = beside.u8string();
    return {text.begin(), text.end()};
}

} // namespace roots
