#pragma once

#include "collect/export_file.h"
#include "keyword_graph/graph_picture.h"
#include "threads/serial_worker.h"
#include "window_search/search_context.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace collect {

class GraphRowsModel;
class KeywordGraphView;
class RootsPanel;

// 需求图谱: a mining run, or one keyword's search, as the graph it is, laid out on a worker of the dialog's own (the
// view says 正在布局… until the layout arrives; a graph asked for later supersedes one under way); 查看数据 (a table
// of every node for the keyboard and screen readers, whose current row is chosen in the graph too), zoom buttons,
// and exports as PNG and SVG. A click on a node, or a row chosen in the table, names its keyword.
class KeywordGraphDialog : public QDialog {
    Q_OBJECT

public:
    struct Actions {
        ChooseExportFile choose_export_file;
        search::ShowMessage show_message;
    };

    // `name` names the files it is exported to.
    KeywordGraphDialog(const QString& name, Actions actions, QWidget* parent);

    // Lays out `graph` off the window's thread and shows it once laid out, unless a later graph was asked for.
    void show_graph(keyword_graph::KeywordGraph graph, const QString& title);
    // Highlights the nodes of the keywords `chosen` takes; none when it takes none. Kept for the graph still to
    // come, and for a graph of an earlier run, whose keywords it may hold too.
    void set_highlighted(std::function<bool(const QString& keyword)> chosen);
    // Chooses the node of `keyword` in the graph and in 查看数据, bringing it into sight; nothing when the graph has
    // none.
    void choose_keyword(const QString& keyword);
    // The graph shown, once laid out.
    const keyword_graph::GraphPicture* picture() const;
    KeywordGraphView* view() const { return view_; }

signals:
    void keyword_chosen(const QString& keyword);
    // A graph asked for has arrived and is shown.
    void graph_shown();

private:
    void take_picture(int asked, std::shared_ptr<const keyword_graph::GraphPicture> picture, QList<QStringList> rows);
    void apply_highlight();
    void choose_node(int node);
    void export_png();
    void export_svg();
    QString chosen_path(const QString& suffix) const;
    void save(const QString& path, const QByteArray& bytes);

    QString name_;
    Actions actions_;
    std::shared_ptr<const keyword_graph::GraphPicture> picture_;
    std::function<bool(const QString& keyword)> chosen_;
    std::shared_ptr<std::atomic<int>> latest_ = std::make_shared<std::atomic<int>>(0);
    QLabel* summary_ = nullptr;
    KeywordGraphView* view_ = nullptr;
    QPushButton* zoom_in_ = nullptr;
    QPushButton* zoom_out_ = nullptr;
    QPushButton* whole_ = nullptr;
    QPushButton* show_data_ = nullptr;
    GraphRowsModel* rows_ = nullptr;
    QTableView* data_ = nullptr;
    QPushButton* export_png_ = nullptr;
    QPushButton* export_svg_ = nullptr;
    QPushButton* close_ = nullptr;
    threads::SerialWorker layouts_; // last: a layout under way answers a dialog still whole
};

// Which of `keywords`, the rows of the table beside it, the 词根 panel chooses now: those holding the roots chosen
// (a negative word's only when shown), or belonging to the groups chosen; none when nothing is chosen.
std::function<bool(const QString& keyword)> chosen_in_panel(const RootsPanel& panel, const QStringList& keywords);

} // namespace collect
