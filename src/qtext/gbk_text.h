#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace qtext {

// Where a GBK text of the core becomes a QString, for a widget or a value of Qt types, and back.
QString from_gbk(std::string_view gbk);
std::string to_gbk(const QString& text);

} // namespace qtext
