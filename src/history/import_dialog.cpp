/*
 * Builds the window around one HistoryImport and starts that import as the last step of the
 * constructor. The import's callbacks only post copies of their news to this dialog's thread,
 * where show_progress() moves the bar and show_result() ends the wait. Whether result_ holds a
 * value decides everything else: until then the button and any attempt to close ask the import to
 * cancel, afterwards both close the dialog.
 */
#include "history/import_dialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace history {

// The server's name is taken from its conninfo here because the server itself is moved into the
// import further down.
ImportDialog::ImportDialog(QString file, Server server, QWidget* parent)
    : QDialog(parent), file_(std::move(file)), server_name_(server_name(server.conninfo)), text_(new QLabel(this)),
      bar_(new QProgressBar(this)), button_(new QPushButton(QStringLiteral("取消"), this)) {
    setWindowTitle(QStringLiteral("导入本机历史到团队服务器"));
    text_->setWordWrap(true);
    text_->setText(QStringLiteral("正在把“%1”中的搜索记录和关注的关键字导入团队服务器“%2”……")
                       .arg(QDir::toNativeSeparators(file_), server_name_));
    // An empty range shows a busy bar until the first progress arrives.
    bar_->setRange(0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    resize(480, sizeHint().height());
    connect(button_, &QPushButton::clicked, this, [this] {
        if (result_)
            accept();
        else
            cancel();
    });
    // The import's news crosses to this thread; queued events die with the dialog.
    import_ = std::make_unique<HistoryImport>(
        file_, std::move(server),
        HistoryImport::Events{[this](const ImportProgress& progress) {
                                  // The progress is captured by value, since the call runs later
                                  // on the dialog's thread.
                                  QMetaObject::invokeMethod(
                                      this, [this, progress] { show_progress(progress); }, Qt::QueuedConnection);
                              },
                              [this](const ImportResult& result) {
                                  QMetaObject::invokeMethod(
                                      this, [this, result] { show_result(result); }, Qt::QueuedConnection);
                              }});
}

ImportDialog::~ImportDialog() = default;

// Escape and the window's close button also arrive here, through reject(). While the import runs
// the code is dropped and the dialog stays open; show_result() closes it later.
void ImportDialog::done(int code) {
    if (result_)
        return QDialog::done(code);
    closing_ = true;
    cancel();
}

// Only asks: the dialog still waits for show_result(), which enables the button again. Until then
// the disabled button is also the sign that a cancel is pending.
void ImportDialog::cancel() {
    import_->cancel();
    button_->setEnabled(false);
    text_->setText(QStringLiteral("正在取消：写完正在写入的一批记录后停止……"));
}

void ImportDialog::show_progress(const ImportProgress& progress) {
    // Nothing to count: an empty bar replaces the busy one, and the division below is never by
    // zero.
    if (progress.total <= 0) {
        bar_->setRange(0, 1);
        bar_->setValue(0);
        return;
    }
    // The bar counts in thousandths: a million records overflow nothing.
    bar_->setRange(0, 1000);
    // For example, 500 of 2000 records give 250 thousandths.
    bar_->setValue(int(progress.done * 1000 / progress.total));
    // Progress posted after a cancel still moves the bar but must not overwrite the cancelling
    // message.
    if (!button_->isEnabled())
        return;
    text_->setText(QStringLiteral("正在导入团队服务器“%1”：%2 / %3 条搜索记录")
                       .arg(server_name_)
                       .arg(progress.done)
                       .arg(progress.total));
}

void ImportDialog::show_result(const ImportResult& result) {
    // From here on the button and done() close the dialog instead of cancelling.
    result_ = result;
    button_->setText(QStringLiteral("关闭"));
    button_->setEnabled(true);
    switch (result.end) {
    case ImportResult::End::done:
        // Fills the bar even when there was no record to import.
        bar_->setRange(0, 1);
        bar_->setValue(1);
        text_->setText(
            QStringLiteral(
                "导入完成：读取 %1 条搜索记录，服务器上新增 %2 条（其余的服务器上已有），关注的关键字 %3 个。")
                .arg(result.read)
                .arg(result.added)
                .arg(result.watched));
        break;
    case ImportResult::End::cancelled:
        text_->setText(
            QStringLiteral("导入已取消：已导入 %1 条搜索记录。再次导入会补上其余的记录，不会重复。").arg(result.read));
        break;
    case ImportResult::End::failed:
        text_->setText(result.failure);
        break;
    }
    // Someone tried to close the window during the import, so it closes now, as rejected however
    // the import ended; result() still tells how.
    if (closing_)
        QDialog::done(QDialog::Rejected);
}

} // namespace history
