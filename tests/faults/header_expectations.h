#pragma once

#include "header_outcome.h"

#include <string>
#include <string_view>

// The task found nothing to show: the links keep their loading caption, the QQ buttons their design pictures.
HeaderOutcome header_unchanged();
// The stand-in's page and pictures, served from `site_url`.
HeaderOutcome standin_header(const std::string& site_url);

// A latest-software page in GBK: an announcement, the start-of-list marker, then the given entries.
std::string software_page_start();
std::string software_page(std::string_view entries);
// Entries `first` to `last` (1 to 5) of a list 甲软件 to 戊软件 at http://site/1 to http://site/5, in GBK.
std::string software_entries(int first, int last);
// What a page with four or five of those entries shows; the QQ buttons keep their pictures, since the server
// that sent the page sends no picture either.
HeaderOutcome software_entries_outcome();
