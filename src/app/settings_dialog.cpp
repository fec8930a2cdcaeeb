/*
 * Lets the user say whether the history lives in a local file or on a PostgreSQL server, and gives
 * the answer back through choice() and password(). The constructor builds the controls from the
 * Current snapshot, lays them out and then matches the enabled state to the chosen radio button;
 * later steps use pointers that make_controls() fills, so that order has to stay. Closing with 确定,
 * testing and importing share one check of the connection string. The result label belongs to the
 * newest attempt, which tries_ numbers.
 */
#include "app/settings_dialog.h"

#include "collect/dialog_controls.h"
#include "history/import_dialog.h"
#include "store/server_check.h"
#include "threads/pooled_thread.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace app {

using collect::named;

namespace {

QLineEdit* line(const QString& text, const char* name) {
    auto* edit = named(new QLineEdit(text), name, name);
    edit->setClearButtonEnabled(true);
    return edit;
}

} // namespace

SettingsDialog::SettingsDialog(Current current, QWidget* parent) : QDialog(parent), current_(std::move(current)) {
    setObjectName(QStringLiteral("设置"));
    setWindowTitle(QStringLiteral("设置"));
    make_controls();
    lay_out();
    // Needed although toggled is connected: the initial setChecked() runs before that connection
    // exists, so nothing has set the enabled states yet.
    show_server_fields();
}

// The controls are created without a parent; lay_out() puts them into layouts, through which the
// dialog comes to own them.
void SettingsDialog::make_controls() {
    file_ = named(new QRadioButton(QStringLiteral("本机文件")), "本机文件", "本机文件");
    team_server_ = named(new QRadioButton(QStringLiteral("团队服务器（PostgreSQL）")), "团队服务器", "团队服务器");
    (current_.choice.on_server ? team_server_ : file_)->setChecked(true);
    conninfo_ = line(current_.choice.conninfo, "连接字符串");
    conninfo_->setPlaceholderText(QStringLiteral("host=… port=5432 dbname=… user=… sslmode=verify-full，或 service=…"));
    // Asked with nothing filled in, this gives the names used when the fields stay blank, so the
    // placeholders show them.
    const history::Server defaults = history::server_for_this_person({});
    user_name_ = line(current_.choice.user_name, "显示名");
    user_name_->setPlaceholderText(defaults.user_name);
    machine_name_ = line(current_.choice.machine_name, "机器名");
    machine_name_->setPlaceholderText(defaults.machine_name);
    password_ = line(current_.password, "密码");
    password_->setEchoMode(QLineEdit::Password);
    password_->setPlaceholderText(QStringLiteral("留空：从密码文件读取"));
    test_ = named(new QPushButton(QStringLiteral("测试连接")), "测试连接", "测试连接");
    // Push buttons in a QDialog are auto-default unless told otherwise, and such a button could
    // take the Enter key from 确定.
    test_->setAutoDefault(false);
    tested_ = named(new QLabel, "连接结果", "连接结果");
    tested_->setWordWrap(true);
    tested_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    import_ = named(new QPushButton(QStringLiteral("导入本机历史到团队服务器…")), "导入本机历史", "导入本机历史");
    import_->setAutoDefault(false);
    // Connected after all fields exist, because show_server_fields() dereferences every one of
    // them.
    connect(team_server_, &QRadioButton::toggled, this, &SettingsDialog::show_server_fields);
    connect(test_, &QPushButton::clicked, this, &SettingsDialog::test_connection);
    connect(import_, &QPushButton::clicked, this, &SettingsDialog::import_history);
}

void SettingsDialog::lay_out() {
    // Only the label gets native separators; import_history() passes current_.file on unchanged.
    auto* file_path = new QLabel(QDir::toNativeSeparators(current_.file));
    file_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    file_path->setWordWrap(true);
    auto* server_form = new QFormLayout;
    server_form->addRow(QStringLiteral("连接字符串"), conninfo_);
    server_form->addRow(QStringLiteral("显示名"), user_name_);
    server_form->addRow(QStringLiteral("机器名"), machine_name_);
    server_form->addRow(QStringLiteral("密码（仅本次运行）"), password_);
    auto* hint = new QLabel(QStringLiteral("密码不会保存：留空时由密码文件提供（Linux 上是 ~/.pgpass，"
                                           "Windows 上是 %APPDATA%\\postgresql\\pgpass.conf）。"
                                           "显示名和机器名记在每条记录上，留空则用本机登录名和计算机名；"
                                           "记录属于哪位成员，由服务器按登录的角色决定。"));
    hint->setWordWrap(true);
    auto* tests = new QHBoxLayout;
    tests->addWidget(test_);
    tests->addWidget(import_);
    tests->addStretch();

    auto* where = new QGroupBox(QStringLiteral("历史记录保存在"));
    auto* where_layout = new QVBoxLayout(where);
    where_layout->addWidget(file_);
    where_layout->addWidget(file_path);
    where_layout->addWidget(team_server_);
    where_layout->addLayout(server_form);
    where_layout->addWidget(hint);
    where_layout->addLayout(tests);
    where_layout->addWidget(tested_);
    // The text is part of the snapshot taken when the dialog opened, so the label does not follow
    // later changes; with nothing waiting there is no label at all.
    if (!current_.waiting.isEmpty()) {
        auto* waiting = named(new QLabel(current_.waiting), "等待发送", "等待发送");
        waiting->setWordWrap(true);
        where_layout->addWidget(waiting);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(where);
    layout->addWidget(buttons);
    // Comes last because sizeHint() depends on the rows added above.
    resize(520, sizeHint().height());
}

// Switching to the file and back while a test runs enables the test button again. A second test
// then gets a higher number, and the answer to the first is dropped.
void SettingsDialog::show_server_fields() {
    const bool on_server = team_server_->isChecked();
    for (QWidget* field :
         {static_cast<QWidget*>(conninfo_), static_cast<QWidget*>(user_name_), static_cast<QWidget*>(machine_name_),
          static_cast<QWidget*>(password_), static_cast<QWidget*>(test_)})
        field->setEnabled(on_server);
    import_->setEnabled(on_server);
}

// The server fields are returned even when the local file is chosen, so what was typed there is
// not lost with the switch.
HistoryChoice SettingsDialog::choice() const {
    return {team_server_->isChecked(), conninfo_->text().trimmed(), user_name_->text().trimmed(),
            machine_name_->text().trimmed()};
}

// Not trimmed, unlike the other fields, since blanks can be part of a password. With the local
// file chosen the result is empty, whatever the field holds.
QString SettingsDialog::password() const {
    return team_server_->isChecked() ? password_->text() : QString();
}

history::Server SettingsDialog::server() const {
    // std::get throws if the variant holds something else than a Server, so on_server is passed as
    // true here instead of being read from the radio button.
    return std::get<history::Server>(
        location_of({true, conninfo_->text().trimmed(), user_name_->text().trimmed(), machine_name_->text().trimmed()},
                    {}, password_->text()));
}

bool SettingsDialog::conninfo_ok() {
    const std::optional<QString> problem = history::conninfo_problem(conninfo_->text());
    if (problem) {
        // A new number also makes the answer of a test still under way stale, so it cannot replace
        // this message.
        ++tries_;
        show_tested(*problem + QStringLiteral("。"));
    }
    return !problem;
}

// With the local file chosen the connection string is not checked, so a half-typed one does not
// keep the dialog open. A refused one does, with the focus on its field.
void SettingsDialog::accept() {
    if (team_server_->isChecked() && !conninfo_ok())
        return conninfo_->setFocus();
    QDialog::accept();
}

// The answer comes back through the application object, which outlives the dialog: one closed meanwhile hears
// nothing.
void SettingsDialog::test_connection() {
    if (!conninfo_ok())
        return;
    // If attempt 1 is still connecting when tries_ becomes 2, its answer finds 1 != 2 and is
    // ignored.
    const int attempt = ++tries_;
    show_tested(QStringLiteral("正在连接…"));
    test_->setEnabled(false);
    // server() reads the widgets here, on the window's thread; the pooled thread gets a copy and
    // only carries the QPointer along without looking through it.
    threads::PooledThread([server = server(), attempt, dialog = QPointer<SettingsDialog>(this)] {
        const QString said = history::check_server(server).message();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [dialog, attempt, said] {
            // Runs on the application's thread, where the dialog is also destroyed, so it cannot
            // vanish between this check and the lines below.
            if (!dialog || attempt != dialog->tries_)
                return;
            // The user may have switched to the local file during the test, in which case the
            // button has to stay disabled.
            dialog->test_->setEnabled(dialog->team_server_->isChecked());
            dialog->show_tested(said);
        });
    }).detach();
}

// Over this dialog, which it cancels when closed with it.
void SettingsDialog::import_history() {
    if (!conninfo_ok())
        return;
    // On the heap because open() returns at once; WA_DeleteOnClose frees it when it is closed.
    auto* importing = new history::ImportDialog(current_.file, server(), this);
    importing->setAttribute(Qt::WA_DeleteOnClose);
    importing->open();
}

void SettingsDialog::show_tested(const QString& said) {
    tested_->setText(said);
}

} // namespace app
