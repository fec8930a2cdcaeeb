#pragma once

#include "collect/export_file.h"
#include "report/report.h"
#include "threads/serial_worker.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace collect {

// "创业_报告_20270104-1230.html" in the user's documents folder, as the other exports are named.
QString proposed_report_path(const QString& name, const QDateTime& now);

// A section for each group (分组) of the keywords, in the order first met, `groups` paired with `keywords` by
// position; keywords of no group (其他) make none.
std::vector<report::KeywordSetSection> group_sections(const std::vector<search::Findings>& keywords,
                                                      const QStringList& groups);

// Makes the report's HTML and saves it at `path`, whole or not at all; on failure the message to show, in
// Chinese, naming the file and the reason.
std::optional<QString> save_report(const QString& path, const report::Report& report);

// 导出报告… of a dialog: asks where, then makes and writes the file on a thread of its own, so that a report of a
// large run never holds up the window; a failure is shown on the window's thread. A report under way when its
// dialog goes is still written whole.
class ReportFile : public QObject {
public:
    ReportFile(ChooseExportFile choose_export_file, std::function<void(const QString&)> show_message, QObject* parent);
    ~ReportFile() override;

    // Proposes a name after `name`; nothing is written when the user cancels. `complete`, when given, finishes the
    // report on the worker's thread before it is written: what takes time to make, such as a large run's graph.
    void export_report(const QString& name, report::Report report, std::function<void(report::Report&)> complete = {});

private:
    struct Receiver;

    ChooseExportFile choose_export_file_;
    std::function<void(const QString&)> show_message_;
    std::shared_ptr<Receiver> receiver_;
    threads::SerialWorker worker_; // last: its jobs reach the receiver
};

} // namespace collect
