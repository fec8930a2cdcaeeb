/*
 * Writes a SearchOutcome as labelled, bracketed lists, one to a line, through the PrintTo hook
 * that GoogleTest looks up, so that a failed comparison shows both outcomes as readable text.
 */
#include "search_outcome.h"

namespace {

void print(std::ostream& out, const char* label, const QStringList& texts) {
    out << "\n  " << label << ": [" << texts.join(QStringLiteral(", ")).toStdString() << "]";
}

} // namespace

void PrintTo(const SearchOutcome& outcome, std::ostream* out) {
    print(*out, "messages", outcome.messages);
    for (const QStringList& row : outcome.rows)
        print(*out, "row", row);
    print(*out, "similar", outcome.similar);
    print(*out, "exact", outcome.exact);
    print(*out, "regions", outcome.regions);
    print(*out, "volumes", outcome.volumes);
}
