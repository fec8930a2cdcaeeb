#include "collect/batch_dialog.h"

#include "collect/batch_keywords.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace collect {

namespace {

constexpr int default_pause_seconds = 2;
constexpr int longest_pause_seconds = 3600;
constexpr int progress_interval_milliseconds = 100;

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

} // namespace

// Shows a caption of its own: QProgressBar's format would read a keyword's "%v" or "%p" as placeholders.
class CaptionedProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

    void set_caption(const QString& caption) {
        caption_ = caption;
        update();
    }
    QString text() const override { return caption_; }

private:
    QString caption_;
};

BatchDialog::BatchDialog(KeywordBatch::Search search, ExportRecords export_records, KeywordImport keyword_import,
                         QWidget* parent)
    : QDialog(parent), batch_(std::move(search)), export_records_(std::move(export_records)),
      keyword_import_(std::move(keyword_import)) {
    setObjectName(QStringLiteral("BatchDialog"));
    setWindowTitle(QStringLiteral("批量采集"));
    build();
    connect(import_, &QPushButton::clicked, this, &BatchDialog::import_keywords);
    connect(start_, &QPushButton::clicked, this, &BatchDialog::start);
    connect(stop_, &QPushButton::clicked, &batch_, &KeywordBatch::stop);
    connect(export_, &QPushButton::clicked, this, [this] { export_records_(batch_.records()); });
    connect(&batch_, &KeywordBatch::keyword_starting, this, &BatchDialog::show_starting);
    connect(&batch_, &KeywordBatch::keyword_done, this, &BatchDialog::show_done);
    connect(&batch_, &KeywordBatch::finished, this, &BatchDialog::show_finished);
    progress_pacer_.setSingleShot(true);
    progress_pacer_.setInterval(progress_interval_milliseconds);
    connect(&progress_pacer_, &QTimer::timeout, this, &BatchDialog::show_held_back_progress);
    set_running(false);
}

void BatchDialog::build() {
    keyword_lines_ = named(new QPlainTextEdit, "keyword_lines");
    keyword_lines_->setPlaceholderText(QStringLiteral("每行一个关键字，可从表格中粘贴一列"));
    import_ = named(new QPushButton(QStringLiteral("导入…")), "import");
    import_->setToolTip(QStringLiteral("从 TXT 或 CSV 文件导入关键字（CSV 取第一列）"));
    pause_seconds_ = named(new QSpinBox, "pause_seconds");
    pause_seconds_->setRange(0, longest_pause_seconds);
    pause_seconds_->setValue(default_pause_seconds);
    pause_seconds_->setSuffix(QStringLiteral(" 秒"));
    progress_ = named(new CaptionedProgressBar, "progress");
    progress_->setTextVisible(true);
    counts_ = named(new QLabel, "counts");
    start_ = named(new QPushButton(QStringLiteral("开始")), "start");
    stop_ = named(new QPushButton(QStringLiteral("停止")), "stop");
    export_ = named(new QPushButton(QStringLiteral("导出为CSV文件…")), "export");

    auto* keywords_row = new QHBoxLayout;
    keywords_row->addWidget(new QLabel(QStringLiteral("关键字（每行一个）：")));
    keywords_row->addStretch();
    keywords_row->addWidget(import_);
    auto* pause_row = new QHBoxLayout;
    pause_row->addWidget(new QLabel(QStringLiteral("每个关键字之间暂停：")));
    pause_row->addWidget(pause_seconds_);
    pause_row->addStretch();
    auto* button_row = new QHBoxLayout;
    button_row->addWidget(start_);
    button_row->addWidget(stop_);
    button_row->addStretch();
    button_row->addWidget(export_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(keywords_row);
    layout->addWidget(keyword_lines_);
    layout->addLayout(pause_row);
    layout->addWidget(progress_);
    layout->addWidget(counts_);
    layout->addLayout(button_row);
    resize(420, 480);
}

void BatchDialog::start() {
    const QStringList keywords = batch_keywords(keyword_lines_->toPlainText());
    if (keywords.isEmpty()) {
        counts_->setText(QStringLiteral("请输入需要采集的关键字"));
        return;
    }
    progress_->setRange(0, static_cast<int>(keywords.size()));
    progress_->setValue(0);
    progress_->set_caption(QString());
    set_running(true);
    batch_.start(keywords, pause_seconds_->value() * 1000);
}

void BatchDialog::collect(const QStringList& keywords) {
    if (batch_.running())
        return;
    keyword_lines_->setPlainText(keywords.join(u'\n'));
    start();
}

// A refused file leaves the list and the counts as they were: the message says why.
void BatchDialog::import_keywords() {
    if (const std::optional<QString> told = collect::import_keywords(keyword_lines_, keyword_import_))
        counts_->setText(*told);
}

void BatchDialog::show_starting(int number, const QString& keyword) {
    if (!progress_due())
        return;
    show_progress(number, keyword);
    // The search blocks the event loop: paint the new caption before it starts.
    progress_->repaint();
}

void BatchDialog::show_done() {
    if (progress_due())
        show_latest_progress();
}

void BatchDialog::show_finished(bool completed) {
    progress_pacer_.stop();
    show_latest_progress();
    const QString summary =
        QStringLiteral("%1 个关键字，%2 个蕴含商机").arg(batch_.records().size()).arg(batch_.opportunities());
    counts_->setText((completed ? QStringLiteral("完成：") : QStringLiteral("已停止：")) + summary);
    set_running(false);
    if (!batch_.records().empty())
        export_->setFocus();
}

void BatchDialog::show_progress(int number, const QString& keyword) {
    progress_->set_caption(QStringLiteral("第 %1 / %2 个：").arg(number).arg(batch_.keywords().size()) + keyword);
    progress_->setValue(static_cast<int>(batch_.records().size()));
    counts_->setText(
        QStringLiteral("已完成 %1 个，蕴含商机 %2 个").arg(batch_.records().size()).arg(batch_.opportunities()));
}

void BatchDialog::show_latest_progress() {
    if (!batch_.records().empty())
        show_progress(static_cast<int>(batch_.records().size()), batch_.records().back().keyword);
}

// Without a pause the searches come faster than anyone reads, and painting the progress after each would cost
// more than a tenth of the search itself. An update held back is shown when the interval ends.
bool BatchDialog::progress_due() {
    if (progress_pacer_.isActive()) {
        progress_held_back_ = true;
        return false;
    }
    progress_pacer_.start();
    return true;
}

void BatchDialog::show_held_back_progress() {
    if (!progress_held_back_)
        return;
    progress_held_back_ = false;
    show_latest_progress();
    progress_pacer_.start();
}

void BatchDialog::set_running(bool running) {
    keyword_lines_->setReadOnly(running);
    import_->setEnabled(!running);
    pause_seconds_->setEnabled(!running);
    start_->setEnabled(!running);
    stop_->setEnabled(running);
    export_->setEnabled(!running && !batch_.records().empty());
}

void BatchDialog::hideEvent(QHideEvent* event) {
    batch_.stop();
    QDialog::hideEvent(event);
}

} // namespace collect
