/*
 * Joins a SearchHistory to the base fixture's search window and answers its hooks from fixture
 * fields, so a test sets the answers beforehand and reads back what was asked. Completed searches
 * go to the history's record(), and closing the window finishes the writing. The other helpers
 * play a right click on the results view, run a search, or hold the history file through a second
 * connection.
 */
#include "history_fixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

HistoryTest::HistoryTest() {
    history::HistoryHooks hooks{
        [this]() -> history::HistoryLocation {
            // Read when the history asks, not when the fixture is built, so a test can still
            // change either field before its first search.
            if (team_server)
                return *team_server;
            return history_path;
        },
        [this](const QString& text) {
            // Noted before after_message runs, so that function already finds the text in the
            // list.
            messages.push_back(text);
            if (after_message)
                after_message();
        },
        [this](const QString& question) {
            questions.push_back(question);
            return confirm_answer;
        },
        [this](const QString& proposed_path) {
            proposed_export_paths.push_back(proposed_path);
            return chosen_export_path;
        },
        [this](const QStringList& keywords) { window->collection().collect_keywords(keywords); }};
    history = std::make_unique<history::SearchHistory>(std::move(hooks), window.get());
    also_completed = [this](const search::Findings& found) { history->record(found); };
    closing = [this] { history->finish_recording(); };
    window->collection().extend_results_menu(
        [this](QMenu& menu, const QString& row_keyword) { history->add_menu_actions(menu, row_keyword); });
    window->show();
}

namespace {

// For a row of -1 the point lies five pixels inside the lower left corner, which is below the rows
// only while they do not fill the view.
QPoint row_position(QTableWidget* results, int row) {
    return row >= 0 ? results->visualRect(results->model()->index(row, 0)).center()
                    : QPoint(5, results->viewport()->height() - 5);
}

} // namespace

QStringList HistoryTest::use_results_menu(int row, const QString& action) {
    QTableWidget* results = control<QTableWidget>("超级列表框1");
    return use_context_menu(results->viewport(), row_position(results, row), action);
}

QStringList HistoryTest::results_menu_states(int row) {
    QTableWidget* results = control<QTableWidget>("超级列表框1");
    QStringList states;
    // The menu runs its own event loop inside sendEvent, so the timer has to be set first. It
    // fires while the menu is open, notes the entries and closes the menu, which lets sendEvent
    // return. With no menu the list stays empty.
    QTimer::singleShot(0, results, [&states] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                states.append((action->isEnabled() ? u'+' : u'-') + action->text());
        menu->close();
    });
    const QPoint position = row_position(results, row);
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, results->viewport()->mapToGlobal(position));
    QApplication::sendEvent(results->viewport(), &event);
    return states;
}

void HistoryTest::use_results_menu_once_enabled(int row, const QString& entry) {
    // Each try opens and closes a new menu. On a timeout the assertion leaves this function, so
    // nothing is chosen.
    ASSERT_TRUE(wait_for([&] { return results_menu_states(row).contains(u'+' + entry); }))
        << results_menu_states(row).join(u'|').toStdString();
    use_results_menu(row, entry);
}

void HistoryTest::search(const QString& keyword) {
    const int rows_before = row_count();
    type_keyword(keyword);
    click("按钮1");
    ASSERT_EQ(row_count(), rows_before + 1);
}

void HistoryTest::while_another_program_holds_the_file(const std::function<void()>& meanwhile) {
    const QString name = QStringLiteral("another program");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(history_path);
        ASSERT_TRUE(other.open());
        QSqlQuery hold(other);
        // An exclusive transaction takes the lock at once, so other connections cannot write until
        // the commit.
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        meanwhile();
        ASSERT_TRUE(hold.exec(QStringLiteral("COMMIT")));
    }
    // The connection may be removed only when no database or query object uses it any more; the
    // inner block has destroyed both.
    QSqlDatabase::removeDatabase(name);
}
