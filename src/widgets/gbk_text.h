#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace widgets {

// Where a GBK text of the core enters or leaves a widget.
QString from_gbk(std::string_view gbk);
std::string to_gbk(const QString& text);

} // namespace widgets
