/*
 * Makes an HTML report and saves it without blocking the dialog. export_report() asks for a path
 * on the caller's thread, then gives the worker a job that completes, renders and saves the
 * report. The worker's answer, holding a message only on failure, is posted to the owner's thread
 * through the Receiver, which the worker and the ReportFile share. group_sections() only prepares
 * a report's contents and touches none of this state.
 */
#include "collect/report_file.h"

#include "root_words/keyword_roots.h"

#include <algorithm>
#include <mutex>

namespace collect {

// The CSV export's naming is borrowed and its last three characters are swapped, so a path ending
// in "a.csv" becomes "a.html". This relies on the CSV name ending in exactly "csv".
QString proposed_report_path(const QString& name, const QDateTime& now) {
    const QString csv = proposed_export_path(name + QStringLiteral("_报告"), now, ExportFormat::csv);
    return csv.chopped(QStringLiteral("csv").size()) + QStringLiteral("html");
}

std::vector<report::KeywordSetSection> group_sections(const std::vector<search::Findings>& keywords,
                                                      const QStringList& groups) {
    std::vector<report::KeywordSetSection> sections;
    const QString other = QString::fromUtf8(roots::other_group.data(), qsizetype(roots::other_group.size()));
    // The shorter of the two lists ends the loop, so a keyword without a paired group gets no
    // section.
    for (std::size_t i = 0; i < keywords.size() && i < std::size_t(groups.size()); ++i) {
        const QString& group = groups[qsizetype(i)];
        if (group.isEmpty() || group == other)
            continue;
        // Groups A, B, A make two sections: A with keywords 0 and 2, B with keyword 1. Titles are
        // still the bare group names here, which is what the lookup compares.
        const auto section =
            std::find_if(sections.begin(), sections.end(),
                         [&group](const report::KeywordSetSection& made) { return made.title == group; });
        (section == sections.end() ? sections.emplace_back(report::KeywordSetSection{group, {}}) : *section)
            .keywords.push_back(keywords[i]);
    }
    // The titles are worded only now, since the counts are final and no further lookup needs the
    // bare name.
    for (report::KeywordSetSection& section : sections)
        section.title = QStringLiteral("分组「%1」的 %2 个关键字").arg(section.title).arg(section.keywords.size());
    return sections;
}

std::optional<QString> save_report(const QString& path, const report::Report& report) {
    return save_export(path, report::report_html(report));
}

// Where the worker's answers go while the file's owner lives: the worker may write on after it is gone.
struct ReportFile::Receiver {
    std::mutex mutex;
    QObject* owner = nullptr;
};

ReportFile::ReportFile(ChooseExportFile choose_export_file, std::function<void(const QString&)> show_message,
                       QObject* parent)
    : QObject(parent), choose_export_file_(std::move(choose_export_file)), show_message_(std::move(show_message)),
      receiver_(std::make_shared<Receiver>()),
      worker_(threads::StopRule::drain, [receiver = receiver_](std::function<void()> answer) {
          // The lock covers both the test and the posting, so the destructor cannot clear the
          // owner between them.
          const std::lock_guard lock(receiver->mutex);
          if (receiver->owner)
              QMetaObject::invokeMethod(receiver->owner, std::move(answer), Qt::QueuedConnection);
      }) {
    receiver_->owner = this;
}

// The window does not wait for a report under way: it is finished on the worker's thread, its failure untold.
ReportFile::~ReportFile() {
    {
        // The inner scope releases the lock before the worker is told to stop; from then on an
        // answer finds no owner and is dropped.
        const std::lock_guard lock(receiver_->mutex);
        receiver_->owner = nullptr;
    }
    worker_.stop_without_waiting();
}

void ReportFile::export_report(const QString& name, report::Report report,
                               std::function<void(report::Report&)> complete) {
    const QString path = choose_export_file_(proposed_report_path(name, QDateTime::currentDateTime()));
    if (path.isEmpty())
        return;
    // The job owns its path, report and completion, so it needs nothing of this object. It is
    // mutable because the completion changes the report in place before it is rendered.
    worker_.ask(
        [path, report = std::move(report), complete = std::move(complete)]() mutable {
            if (complete)
                complete(report);
            return save_report(path, report);
        },
        [this](const std::optional<QString>& failure) {
            if (failure)
                show_message_(*failure);
        });
}

} // namespace collect
