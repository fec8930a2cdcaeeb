#pragma once

#include "values/findings.h"

#include <QString>

#include <functional>
#include <string>

class QLineEdit;
class QListWidget;
class QTableWidget;

namespace search {

// The window's controls that its search reads and fills.
struct SearchControls {
    QLineEdit* keyword = nullptr;    // 编辑框1
    QTableWidget* results = nullptr; // 超级列表框1
    QListWidget* similar = nullptr;  // 列表框1
    QListWidget* exact = nullptr;    // 列表框2
    QListWidget* regions = nullptr;  // 列表框3
    QListWidget* volumes = nullptr;  // 列表框4
};

using ShowMessage = std::function<void(const QString&)>;

// A search has run all its queries, each answered, and the window shows what it found.
using SearchCompleted = std::function<void(const Findings& found)>;

struct SearchContext {
    SearchControls controls;
    std::string service_host; // host[:port] of the keyword service
    ShowMessage show_message;
    SearchCompleted search_completed; // may be empty
};

} // namespace search
