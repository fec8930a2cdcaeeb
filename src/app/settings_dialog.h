#pragma once

#include "app/history_choice.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace app {

// 设置: where the history lives, 本机文件 or 团队服务器 (a PostgreSQL connection string, the names records carry,
// a password for this run only), with 测试连接 trying the server off the window's thread and saying in Chinese
// what failed, and 导入本机历史到团队服务器… copying the file to the server named.
class SettingsDialog : public QDialog {
public:
    // The settings and what waits for the server, as they are when the dialog opens.
    struct Current {
        HistoryChoice choice;
        QString file;     // the history file, as 本机文件 names it
        QString password; // given earlier in this run
        QString waiting;  // what waits for the server now, if anything
    };
    SettingsDialog(Current current, QWidget* parent);

    HistoryChoice choice() const;
    QString password() const;
    // Checks the connection string before the dialog closes with it.
    void accept() override;

private:
    void make_controls();
    void lay_out();
    void show_server_fields();
    // Says what is wrong with the connection string, if anything.
    bool conninfo_ok();
    void test_connection();
    void import_history();
    void show_tested(const QString& said);
    history::Server server() const;

    const Current current_;
    QRadioButton* file_ = nullptr;
    QRadioButton* team_server_ = nullptr;
    QLineEdit* conninfo_ = nullptr;
    QLineEdit* user_name_ = nullptr;
    QLineEdit* machine_name_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* test_ = nullptr;
    QPushButton* import_ = nullptr;
    QLabel* tested_ = nullptr;
    int tries_ = 0; // the answer of an earlier try is not shown
};

} // namespace app
