#pragma once

#include <string>

namespace words {

// friso's UTF-8 lexicons: the folder `friso` beside the program when it holds them (the Windows package), else
// where the system's package installs them. Paths in the encoding fopen() takes, as friso opens them so.
std::string lexicon_folder(const std::string& program_folder);

} // namespace words
