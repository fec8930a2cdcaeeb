// The command line's history in a build without it: the watch list cannot be used, and collecting records nothing.
#include "app/command_history.h"

namespace app {

namespace {

QString absent() {
    return QStringLiteral("本版本的程序不含历史记录功能，无法使用关注列表。");
}

} // namespace

struct CommandHistory::Parts {};

CommandHistory::CommandHistory(QString) {}

CommandHistory::~CommandHistory() = default;

std::optional<QString> CommandHistory::watch(const QStringList&, const QDateTime&) {
    return absent();
}

std::optional<QString> CommandHistory::unwatch(const QStringList&) {
    return absent();
}

std::optional<QString> CommandHistory::watched_not_searched_on(const QDate&, QStringList&) {
    return absent();
}

void CommandHistory::record(const search::Findings&, const QDateTime&) {}

std::optional<QString> CommandHistory::finish_recording() {
    return std::nullopt;
}

} // namespace app
