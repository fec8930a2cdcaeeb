#pragma once

#include <QStringList>

#include <ostream>

// What the latest-software task left in the header's three software links and two QQ buttons.
struct HeaderOutcome {
    QStringList captions;        // 超级链接框_广告1 to 超级链接框_广告3
    QStringList addresses;       // the same three links
    bool design_pictures = true; // both QQ buttons still show their design picture

    bool operator==(const HeaderOutcome&) const = default;
};

void PrintTo(const HeaderOutcome& outcome, std::ostream* out);
