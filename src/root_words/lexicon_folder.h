#pragma once

#include <string>

namespace roots {

// friso's UTF-8 lexicons: the folder `friso` beside the program when it holds them (the Windows package, always
// there: a folder elsewhere on a Windows drive could be anyone's), else where the system's package installs them.
// Paths in UTF-8.
std::string lexicon_folder(const std::string& program_folder);

} // namespace roots
