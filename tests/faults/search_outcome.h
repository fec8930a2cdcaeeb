#pragma once

#include <QStringList>

#include <ostream>
#include <vector>

// What one search left in the window: its messages, the rows it added and the four lists.
struct SearchOutcome {
    QStringList messages;
    std::vector<QStringList> rows;
    QStringList similar; // 列表框1
    QStringList exact;   // 列表框2
    QStringList regions; // 列表框3
    QStringList volumes; // 列表框4

    bool operator==(const SearchOutcome&) const = default;
};

void PrintTo(const SearchOutcome& outcome, std::ostream* out);
