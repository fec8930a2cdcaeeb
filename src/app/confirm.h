#pragma once

#include <QString>

namespace app {

// A modal question with 确定 and 取消; true when the user chose 确定.
bool confirm(const QString& question);

} // namespace app
