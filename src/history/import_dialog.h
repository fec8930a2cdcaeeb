#pragma once

#include "store/history_import.h"
#include "store/team_server.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace history {

// 导入本机历史到团队服务器: copies a history file to a team's server on a thread of its own, from the moment the
// dialog is made, with a progress bar, 取消, and what came of it. Closing the dialog while it imports cancels first
// and closes once the chunk under way is written.
class ImportDialog : public QDialog {
public:
    ImportDialog(QString file, Server server, QWidget* parent = nullptr);
    ~ImportDialog() override;

    // Once the import has ended: how.
    const std::optional<ImportResult>& result() const { return result_; }

    void done(int code) override;

private:
    void show_progress(const ImportProgress& progress);
    void show_result(const ImportResult& result);
    void cancel();

    QString file_;
    QString server_name_;
    QLabel* text_;
    QProgressBar* bar_;
    QPushButton* button_;
    bool closing_ = false;
    std::optional<ImportResult> result_;
    // Last: its thread ends before the widgets it reports to go.
    std::unique_ptr<HistoryImport> import_;
};

} // namespace history
