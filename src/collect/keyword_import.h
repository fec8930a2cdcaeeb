#pragma once

#include "collect/keyword_file.h"

#include <QString>

#include <functional>
#include <optional>

class QPlainTextEdit;

namespace collect {

// What 导入… needs: a file chooser, and where to tell why a file was refused.
struct KeywordImport {
    ChooseKeywordFile choose_file;
    std::function<void(const QString&)> show_message;
};

// Asks for a keyword file and appends its keywords not yet in `lines` (one keyword a line), as one step that
// Ctrl+Z undoes. What to tell of it ("已导入 3 个关键字"), or nothing when the user cancelled or the file was
// refused (`show_message` said why, and `lines` is as it was).
std::optional<QString> import_keywords(QPlainTextEdit* lines, const KeywordImport& keyword_import);

} // namespace collect
