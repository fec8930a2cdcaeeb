#pragma once

#include <string>

// GBK and UTF-8 spellings of the words the tests use, written as bytes so that no conversion under test makes them.
namespace gbk {
inline const std::string chuangye = "\xB4\xB4\xD2\xB5"; // 创业
inline const std::string xiazai = "\xCF\xC2\xD4\xD8";   // 下载
inline const std::string zhongguo = "\xD6\xD0\xB9\xFA"; // 中国
inline const std::string ling = "\xA9\x96";             // 〇, an ideograph outside U+4E00-U+9FA5
inline const std::string fullwidth_colon = "\xA3\xBA";  // ：
inline const std::string fullwidth_12 = "\xA3\xB1\xA3\xB2";
} // namespace gbk

namespace utf8 {
inline const std::string chuangye = "\xE5\x88\x9B\xE4\xB8\x9A";
inline const std::string xiazai = "\xE4\xB8\x8B\xE8\xBD\xBD";
} // namespace utf8
