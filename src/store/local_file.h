#pragma once

#include <QSqlError>
#include <QString>

#include <functional>
#include <optional>

class QSqlDatabase;

namespace history {

// Opens a SQLite file that this user's programs keep beside the history and share (a queue of records or of word
// edits) as connection `name`: in WAL with synchronous=NORMAL, as durable as the history file (a program killed loses
// nothing, a commit waits for no disk flush), then `make_schema`. Opened again, a moment apart, while another of the
// user's programs opening it at once answers busy. The connection stays added, open or not, for the caller to close.
std::optional<QSqlError>
open_local_file(const QString& path, const QString& name,
                const std::function<std::optional<QSqlError>(const QSqlDatabase&)>& make_schema);

} // namespace history
