#pragma once

#include "search_outcome.h"

#include <string>
#include <string_view>

// The keyword every fault search is made for; the stand-in gives it an opportunity.
inline constexpr std::string_view searched_keyword = "创业";

// The row the stand-in's statistics give the keyword.
QStringList healthy_row();

// A search whose statistics reply is lost: the message, no row, nothing in the lists.
SearchOutcome nothing_found();
// A search whose statistics arrive but whose other four replies are lost.
SearchOutcome statistics_row_only();

// A reply that serves every query of a search: statistics 50 and 100 (an opportunity), the runs of ideographs
// 创业, 甲乙 and 丙丁, the runs of digits 0, 50 and 100. `between_runs` stands between 甲乙 and 丙丁; it must
// hold neither ideographs nor digits.
std::string record_utf8(std::string_view between_runs = "\",\"");
// The same reply in GBK; `between_runs` is put in as raw bytes.
std::string record_gbk(std::string_view between_runs = "\",\"");
// What a search makes of that record.
SearchOutcome record_outcome();
