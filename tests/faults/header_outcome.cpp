/*
 * Writes an outcome as readable text, which GoogleTest prints when a comparison of two outcomes
 * fails.
 */
#include "header_outcome.h"

void PrintTo(const HeaderOutcome& outcome, std::ostream* out) {
    *out << "\n  captions: [" << outcome.captions.join(QStringLiteral(", ")).toStdString() << "]"
         << "\n  addresses: [" << outcome.addresses.join(QStringLiteral(", ")).toStdString() << "]"
         << "\n  design pictures: " << (outcome.design_pictures ? "kept" : "replaced");
}
