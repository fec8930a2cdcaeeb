#pragma once

#include <string>
#include <string_view>

namespace standin {

// The decoded value of field `name` in an application/x-www-form-urlencoded body; empty when absent.
// The field name is compared after decoding, so "area%5Fid" and "area_id" are the same field.
std::string form_field(std::string_view body, std::string_view name);

// Undoes %XX escapes and turns "+" into a space; a malformed escape is kept as it stands.
std::string percent_decode(std::string_view text);

} // namespace standin
