#include "mining_fixture.h"

#include "collect_fixture.h"
#include "keyword_graph.h"
#include "standin_routes.h"

#include <QAbstractItemModel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>

#include <deque>
#include <set>

StandinService::StandinService() {
    standin::add_routes(server_.http, "http://127.0.0.1:1", 1);
    // One request per connection: a connection left open in the client's cache would hold up stop() for the
    // server's whole keep-alive time.
    server_.http.set_keep_alive_max_count(1);
    // Routes and limits are set before the server starts to take requests.
    server_.start();
}

// Walks the graph breadth first, seeds at level 0. Keywords are counted when queued, not when
// visited, so seeds use up the limit too: with two seeds and a limit of 3, only one further
// keyword gets in. At depth 0 the result is the distinct seeds, as far as the limit allows.
QStringList expected_mining(const QStringList& seeds, int depth, int limit) {
    std::deque<std::pair<std::string, int>> queue;
    std::set<std::string> seen;
    const auto add = [&](const std::string& keyword, int level) {
        // The size is tested first, so a keyword turned away at the limit is not marked as seen.
        if (static_cast<int>(seen.size()) < limit && seen.insert(keyword).second)
            queue.emplace_back(keyword, level);
    };
    for (const QString& seed : seeds)
        add(seed.toStdString(), 0);
    QStringList order;
    while (!queue.empty()) {
        // Has to be a copy: pop_front() destroys the element, and the keyword is used after it.
        const auto [keyword, level] = queue.front();
        queue.pop_front();
        order.append(QString::fromStdString(keyword));
        const standin::GraphKeyword* node = standin::graph_keyword(keyword);
        // Keywords the graph lacks or marks as unknown stay in the result but lead no further.
        if (!node || !node->known || level >= depth)
            continue;
        // Similar before exact: the order decides which keywords still fit under the limit.
        for (const auto* list : {&node->similar, &node->exact})
            for (const std::string& next : *list)
                add(next, level + 1);
    }
    return order;
}

QStringList unknown_graph_keywords() {
    QStringList unknown;
    for (const auto& [keyword, node] : standin::keyword_graph())
        if (!node.known)
            unknown.append(QString::fromStdString(keyword));
    return unknown;
}

MiningWindow::MiningWindow(const std::string& host, std::function<void(const search::Findings&)> also_completed)
    : also_completed_(std::move(also_completed)) {
    SearchWindow::Hooks hooks;
    // Messages are dropped, while the questions asked through `confirm` are recorded and answered
    // with `answer`.
    hooks.show_message = [](const QString&) {};
    hooks.choose_export_file = [this](const QString&) { return export_path; };
    hooks.choose_keyword_file = [] { return QString(); };
    hooks.confirm = [this](const QString& question) {
        questions.append(question);
        return answer;
    };
    hooks.search_completed = [this](const search::Findings& found) {
        searched.append(found.keyword);
        if (also_completed_)
            also_completed_(found);
    };
    window_ = std::make_unique<SearchWindow>(host, std::move(hooks));
    window_->show();
}

MiningWindow::~MiningWindow() = default;

// Goes through the box's context menu as a user would; the result is null if no dialog came up.
collect::MiningDialog* MiningWindow::open_dialog(const QString& keyword) {
    auto* box = find_control<QLineEdit>(window_.get(), "编辑框1");
    box->setText(keyword);
    use_context_menu(box, QPoint(5, 5), QStringLiteral("挖掘长尾词…"));
    dialog = window_->findChild<collect::MiningDialog*>();
    return dialog;
}

// Uses the dialog already open, or opens one with an empty keyword. False means that no dialog
// opened or that the run outlasted the time limit.
bool MiningWindow::mine(const QStringList& seeds, int depth, int limit) {
    if (!dialog && !open_dialog(QString()))
        return false;
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("seeds"))->setPlainText(seeds.join(u'\n'));
    dialog->findChild<QSpinBox*>(QStringLiteral("depth"))->setValue(depth);
    dialog->findChild<QSpinBox*>(QStringLiteral("keyword_limit"))->setValue(limit);
    // No pause between searches, so that a run can end within the limit of wait_for().
    dialog->findChild<QSpinBox*>(QStringLiteral("pause_seconds"))->setValue(0);
    click("start");
    return wait_until_ended();
}

// Needs an open dialog, and is also true if no run was started.
bool MiningWindow::wait_until_ended() {
    return wait_for([this] { return !dialog->runner().running(); });
}

void MiningWindow::click(const char* button_name) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromUtf8(button_name)), Qt::LeftButton);
}

// Reads the texts the table displays, in its row order, whereas mined_keywords() takes the
// runner's own record; comparing the two shows whether the table kept up.
QStringList MiningWindow::column(int column) const {
    const QAbstractItemModel* model = dialog->findChild<QTableView*>(QStringLiteral("results"))->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

QStringList MiningWindow::mined_keywords() const {
    QStringList keywords;
    for (const collect::MinedKeyword& mined : dialog->runner().run().mined)
        keywords.append(mined.found.keyword);
    return keywords;
}
