/*
 * Declares the main window, which owns the search, the collection, the history and the word book
 * and lets them work on one set of controls. What reaches outside the window, such as dialogs, the
 * database path and the saved choice, goes through Hooks, so a caller can replace it. The
 * history's place follows from history_choice_ and history_password_, which change together in
 * use_history_choice().
 */
#pragma once

#include "app/app_settings.h"
#include "app/choose_export_file.h"
#include "app/choose_keyword_file.h"
#include "app/confirm.h"
#include "app/history_choice.h"
#include "app/show_message.h"
#include "publisher/header_controls.h"
#include "store/history_store.h"
#include "window_search/keyword_search.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <random>

// Declarations are enough for the pointers and references below and keep these headers out of the
// files that include this one.
class QLabel;
class QPushButton;
class QListWidget;
class QTableWidget;
class QTimer;
namespace widgets {
class PictureButton;
} // namespace widgets
namespace publisher {
class QqContact;
} // namespace publisher
namespace collect {
class CollectionActions;
} // namespace collect
namespace roots {
class WordBook;
}
namespace history {
class SearchHistory;
} // namespace history

namespace app {

// The program's only window: header (publisher links, QQ buttons), body (keyword box, results, lists) and
// footer (contact button, clock). Every control carries its design name as its object name.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    // A default-made Hooks uses the real dialogs and settings. The functions with a default are
    // called without a check and must not be emptied; the last two may stay empty, as they are
    // tested before the call.
    struct Hooks {
        std::function<void(const QString&)> show_message = app::show_message;
        std::function<QString(const QString& proposed_path)> choose_export_file = app::choose_export_file;
        std::function<QString()> choose_keyword_file = app::choose_keyword_file;
        std::function<bool(const QString& question)> confirm = app::confirm;
        std::function<QString()> history_database = history::default_database_path;
        std::function<HistoryChoice()> saved_history_choice = app::saved_history_choice;
        std::function<void(const HistoryChoice&)> keep_history_choice = app::keep_history_choice;
        std::function<void()> first_activation; // once per run
        std::function<void()> about_to_be_destroyed;
    };

    MainWindow(const AppSettings& settings, const publisher::QqContact& qq_contact, Hooks hooks);
    ~MainWindow() override;

    const publisher::HeaderControls& header_controls() const { return header_; }
    // Valid from the end of the constructor for as long as the window exists.
    history::SearchHistory& search_history() const { return *history_; }

    // The timers call the next two, and the clear button calls the third; they are public so that
    // they can also be called directly.
    void update_clock();
    void recolour_contact_button();
    void clear_results();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build_header(const AppSettings& settings);
    void build_body();
    void build_footer();
    void connect_handlers();
    void centre_on_screen();
    void open_about_window();
    // 设置: where the history lives; a change takes effect at once.
    void open_settings();
    void use_history_choice(const HistoryChoice& choice, const QString& password);

    AppSettings settings_;
    // Not owned; it must outlive the window.
    const publisher::QqContact& qq_contact_;
    Hooks hooks_;
    publisher::HeaderControls header_;
    search::SearchControls body_;
    // Compared with a new choice to decide whether anything has to be saved.
    HistoryChoice history_choice_;
    QString history_password_; // for this run only
    std::unique_ptr<history::SearchHistory> history_;
    std::unique_ptr<roots::WordBook> word_book_;
    std::unique_ptr<search::KeywordSearch> search_;
    // Declared after history_ and word_book_ and so destroyed before them: it holds functions that
    // use the one and was given the other.
    std::unique_ptr<collect::CollectionActions> collection_;
    QPushButton* search_button_ = nullptr;
    QPushButton* clear_button_ = nullptr;
    widgets::PictureButton* contact_button_ = nullptr;
    QLabel* clock_label_ = nullptr;
    QTimer* recolour_timer_ = nullptr;
    QTimer* clock_timer_ = nullptr;
    // Seeded once from std::random_device, so the colours differ from run to run.
    std::mt19937 random_;
    bool activated_before_ = false;
};

} // namespace app
