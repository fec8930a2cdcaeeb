#pragma once

#include "search/findings.h"
#include "search/keyword_search.h"

#include <QWidget>

#include <memory>
#include <string>

namespace app {

// The window's search on controls of its own that are never shown: what a collection from the command line runs.
// Its messages are dropped, as in a batch: a keyword without a row says the same.
class HiddenSearch {
public:
    explicit HiddenSearch(const std::string& service_host);
    ~HiddenSearch();

    search::Findings search(const QString& keyword);

private:
    QWidget holder_;
    search::SearchControls controls_;
    std::unique_ptr<search::KeywordSearch> search_;
};

} // namespace app
