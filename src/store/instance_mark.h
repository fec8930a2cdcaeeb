#pragma once

#include <QString>

#include <functional>

namespace history {

// An instance's in-use marker of the history file (InUseMarker holds the one of this instance): tells other running
// instances of the program that this one uses the file, for as long as it is held. A shared lock on a file beside it
// ("<history>-instances"), taken through SQLite so that it works alike on every platform, is released by the system
// when a process dies, and counts each connection, ours included. A corrupt history file is moved aside only when no
// instance holds an in-use marker (set_aside_corrupt).
class InstanceMark {
public:
    explicit InstanceMark(const QString& history_path);
    ~InstanceMark();
    InstanceMark(const InstanceMark&) = delete;
    InstanceMark& operator=(const InstanceMark&) = delete;

    // Waits a moment while another instance checks for in-use markers. False when it could not be taken: the caller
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

QString instance_mark_path(const QString& history_path);

// Runs `action` while it is certain that no instance holds an in-use marker, and returns true; false, without running
// it, when one does (or when that cannot be told). Release this instance's own in-use marker first.
bool while_no_instance_holds_a_mark(const QString& history_path, const std::function<void()>& action);

} // namespace history
