#pragma once

#include "collect/mining_dialog.h"
#include "local_server.h"
#include "search_window.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The stand-in's keyword service, keyword graph included, on a loopback server of this process.
class StandinService {
public:
    StandinService();
    std::string host() const { return server_.host(); }

private:
    LocalServer server_;
};

// The keywords the stand-in's graph gives a breadth-first run from `seeds`: each keyword's similar, then exact
// keywords one level deeper, levels 0 to `depth`, at most `limit` keywords, none twice.
QStringList expected_mining(const QStringList& seeds, int depth, int limit);

// The graph's keywords the service knows nothing of.
QStringList unknown_graph_keywords();

// A search window against the stand-in, with its mining dialog opened from 编辑框1's context menu; every
// completed search goes to `searched` and then to `also_completed`.
class MiningWindow {
public:
    MiningWindow(const std::string& host, std::function<void(const search::Findings&)> also_completed = {});
    ~MiningWindow();

    SearchWindow& window() { return *window_; }
    // Opens 挖掘长尾词… with `keyword` in the keyword box.
    collect::MiningDialog* open_dialog(const QString& keyword);
    // Sets the seeds, depth, limit and pause 0, clicks 开始 and waits for the run to end; false on a time-out.
    bool mine(const QStringList& seeds, int depth, int limit);
    bool wait_until_ended();
    void click(const char* button_name);
    QStringList column(int column) const; // the dialog's table as it shows it
    QStringList mined_keywords() const;   // the run's keywords, in the order searched

    collect::MiningDialog* dialog = nullptr;
    QStringList searched;
    QStringList questions; // asked of the user, who answers `answer`
    bool answer = true;
    QString export_path; // what the file chooser answers; empty: the user cancels

private:
    std::function<void(const search::Findings&)> also_completed_;
    std::unique_ptr<SearchWindow> window_;
};
