#pragma once

#include <QString>

#include <functional>

namespace history {

// An instance's lock on the history file (InUseMarker holds the one of this instance): tells other running instances
// of the program that this one uses the file, for as long as it is held. A shared lock on a file beside it
// ("<history>-instances"), taken through SQLite so that it works alike on every platform, is released by the system
// when a process dies, and counts each connection, ours included. A corrupt history file is moved aside only when no
// instance holds a use lock (set_aside_corrupt).
class HistoryUseLock {
public:
    explicit HistoryUseLock(const QString& history_path);
    ~HistoryUseLock();
    HistoryUseLock(const HistoryUseLock&) = delete;
    HistoryUseLock& operator=(const HistoryUseLock&) = delete;

    // Waits a moment while another instance checks for use locks. False when it could not be taken: the caller
    // tries again at its next use of the file; while it is not held, no instance can move the history file aside
    // unless it checks in that moment.
    bool hold();
    void release();
    bool held() const { return held_; }

private:
    QString path_;
    QString connection_name_;
    bool held_ = false;
};

QString history_use_lock_path(const QString& history_path);

// Runs `action` while it is certain that no instance holds a use lock, and returns true; false, without running it,
// when one does (or when that cannot be told). Release this instance's own use lock first.
bool while_no_instance_uses(const QString& history_path, const std::function<void()>& action);

} // namespace history
