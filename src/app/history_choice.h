#pragma once

#include "store/team_server.h"

#include <QString>

namespace app {

// Where the history lives, as the settings keep it: the file, or a team's server named by its connection string,
// with the names its records carry. Never a password.
struct HistoryChoice {
    bool on_server = false;
    QString conninfo;
    QString user_name;    // the name records are shown by (显示名); empty: the login's
    QString machine_name; // empty: the machine's

    bool operator==(const HistoryChoice&) const = default;
};

// What the user chose last, or the file.
HistoryChoice saved_history_choice();
void keep_history_choice(const HistoryChoice& choice);

// The place the choice names: the file at `file`, or the server with the choice's names (this person's where it
// gives none) and `password` for this run.
history::HistoryLocation location_of(const HistoryChoice& choice, const QString& file, const QString& password = {});

} // namespace app
