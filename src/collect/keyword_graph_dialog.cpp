/*
 * Shows a keyword graph and keeps its picture, its table of rows and the choice of a node in step.
 * show_graph() numbers each request and hands the layout to the worker; the answer is queued back
 * to the window's thread, where take_picture() drops it unless its number is still the latest. A
 * row of the table and a node of the picture are taken to have the same index, which lets a click,
 * a table row and a keyword lead to the same node. The highlight is kept as a predicate apart from
 * the picture and is worked out again for each new one.
 */
#include "collect/keyword_graph_dialog.h"

#include "collect/keyword_graph_view.h"
#include "collect/roots_panel.h"
#include "keyword_graph/graph_svg.h"

#include <QAbstractTableModel>
#include <QBuffer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace collect {

// 查看数据's rows, made on the worker with the layout: a table of ten thousand rows costs the window's thread nothing
// but the swap.
class GraphRowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void set_rows(QList<QStringList> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(headers_.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // value() gives an empty string for a row shorter than the headers.
        return rows_.at(index.row()).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return QAbstractTableModel::headerData(section, orientation, role);
        return headers_.value(section);
    }

private:
    QStringList headers_ = keyword_graph::graph_headers();
    QList<QStringList> rows_;
};

namespace {

template <typename Control> Control* named(Control* control, const QString& name) {
    control->setObjectName(name);
    control->setAccessibleName(name);
    return control;
}

QPushButton* button(QWidget* parent, const QString& text, const QString& name) {
    auto* made = named(new QPushButton(text, parent), name);
    // QDialog makes its push buttons auto-default, so without this Return could press one of them.
    made->setAutoDefault(false);
    return made;
}

QString summary_of(const keyword_graph::KeywordGraph& graph) {
    const auto opportunities = std::count_if(graph.nodes.begin(), graph.nodes.end(), [](const auto& node) {
        return node.verdict == keyword_graph::Verdict::opportunity;
    });
    return QStringLiteral("%1 个关键字，%2 个种子，蕴含商机 %3 个")
        .arg(graph.nodes.size())
        .arg(graph.seeds())
        .arg(opportunities);
}

} // namespace

KeywordGraphDialog::KeywordGraphDialog(const QString& name, Actions actions, QWidget* parent)
    : QDialog(parent), name_(name), actions_(std::move(actions)),
      layouts_(threads::StopRule::drop, [this](std::function<void()> answer) {
          // Queued, so that the answer runs on the dialog's thread; Qt discards it if the dialog
          // is destroyed first.
          QMetaObject::invokeMethod(this, std::move(answer), Qt::QueuedConnection);
      }) {
    setObjectName(QStringLiteral("需求图谱"));
    setWindowTitle(QStringLiteral("需求图谱"));
    summary_ = named(new QLabel(this), QStringLiteral("图谱概况"));
    view_ = named(new KeywordGraphView(this), QStringLiteral("需求图谱图表"));
    view_->setAccessibleDescription(QStringLiteral("滚轮或 + - 键缩放，拖动或方向键平移，0 键显示全图；"
                                                   "按「查看数据」读每个关键字的数据。"));
    zoom_in_ = button(this, QStringLiteral("放大"), QStringLiteral("放大"));
    zoom_out_ = button(this, QStringLiteral("缩小"), QStringLiteral("缩小"));
    whole_ = button(this, QStringLiteral("全图"), QStringLiteral("显示全图"));
    show_data_ = button(this, QStringLiteral("查看数据"), QStringLiteral("查看数据"));
    show_data_->setCheckable(true);
    rows_ = new GraphRowsModel(this);
    data_ = named(new QTableView(this), QStringLiteral("图谱数据"));
    data_->setModel(rows_);
    data_->verticalHeader()->setVisible(false);
    data_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    data_->setSelectionBehavior(QAbstractItemView::SelectRows);
    data_->setSelectionMode(QAbstractItemView::SingleSelection);
    data_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    data_->horizontalHeader()->setStretchLastSection(true);
    data_->hide();
    export_png_ = button(this, QStringLiteral("导出PNG…"), QStringLiteral("导出PNG…"));
    export_svg_ = button(this, QStringLiteral("导出SVG…"), QStringLiteral("导出SVG…"));
    close_ = button(this, QStringLiteral("关闭"), QStringLiteral("关闭"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* action : {zoom_in_, zoom_out_, whole_, show_data_, export_png_, export_svg_})
        buttons->addWidget(action);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    // Graph and table share the spare height 3 to 2 once the table is shown; while hidden, it
    // leaves that height to the graph.
    layout->addWidget(view_, 3);
    layout->addWidget(data_, 2);
    layout->addLayout(buttons);
    resize(1000, 760);

    // 1.25 and 0.8 are reciprocals, so zooming in and then out gives the same zoom again unless a
    // limit was met.
    connect(zoom_in_, &QPushButton::clicked, view_, [this] { view_->zoom_by(1.25); });
    connect(zoom_out_, &QPushButton::clicked, view_, [this] { view_->zoom_by(0.8); });
    connect(whole_, &QPushButton::clicked, view_, &KeywordGraphView::show_whole);
    connect(show_data_, &QPushButton::toggled, this, [this](bool shown) {
        data_->setVisible(shown);
        if (shown)
            data_->setFocus();
    });
    // Must come after setModel(), which gives the table a new selection model. The current row
    // changes with the keyboard as well as with the mouse, so both move the graph.
    connect(data_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // While a layout is under way the table may still show the earlier rows, but picture_ is
        // null and choose_node() would read it.
        if (current.isValid() && picture_) {
            view_->choose(std::size_t(current.row()));
            view_->centre_on(std::size_t(current.row()));
            choose_node(current.row());
        }
    });
    connect(view_, &KeywordGraphView::node_clicked, this, [this](int node) {
        // Keeps currentRowChanged quiet: it would centre the view on the node just clicked and
        // emit keyword_chosen a second time.
        const QSignalBlocker quiet(data_->selectionModel());
        data_->selectRow(node);
        choose_node(node);
    });
    connect(export_png_, &QPushButton::clicked, this, &KeywordGraphDialog::export_png);
    connect(export_svg_, &QPushButton::clicked, this, &KeywordGraphDialog::export_svg);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    for (QPushButton* action : {zoom_in_, zoom_out_, whole_, export_png_, export_svg_})
        action->setEnabled(false);
}

void KeywordGraphDialog::show_graph(keyword_graph::KeywordGraph graph, const QString& title) {
    // The counter is shared with the tasks of the worker. Raising it makes each earlier request
    // out of date, whether it is waiting, being laid out or already answered but not yet
    // delivered.
    const int asked = ++*latest_;
    // Must be read before the graph is moved into the task below.
    summary_->setText(summary_of(graph) + QStringLiteral("（正在布局…）"));
    view_->set_picture(nullptr, QStringLiteral("正在布局…"));
    // From here to take_picture() a null picture_ marks the wait: choosing, highlighting and
    // exporting return early on it.
    picture_.reset();
    for (QPushButton* action : {zoom_in_, zoom_out_, whole_, export_png_, export_svg_})
        action->setEnabled(false);
    // A layout asked for since is all that will be shown: one superseded before it begins is never made.
    layouts_.ask(
        [graph = std::move(graph), title, asked, latest = latest_]() mutable {
            std::shared_ptr<keyword_graph::GraphPicture> picture;
            QList<QStringList> rows;
            // Compared through the captured counter, so the task touches no member of the dialog.
            // A superseded request answers with a null picture.
            if (*latest == asked) {
                // The rows are made first, because the next statement moves the graph into the
                // picture.
                rows = keyword_graph::graph_rows(graph);
                picture = std::make_shared<keyword_graph::GraphPicture>(
                    keyword_graph::graph_picture(std::move(graph), title));
            }
            return std::make_pair(std::move(picture), std::move(rows));
        },
        [this, asked](std::pair<std::shared_ptr<keyword_graph::GraphPicture>, QList<QStringList>> made) {
            take_picture(asked, std::move(made.first), std::move(made.second));
        });
}

// Takes an answer only if nothing was asked for since. With requests 1 and 2 made in a row, the
// answer to 1 finds the counter at 2 and is dropped, and the view goes on waiting for 2. The null
// check covers a request the worker skipped.
void KeywordGraphDialog::take_picture(int asked, std::shared_ptr<const keyword_graph::GraphPicture> picture,
                                      QList<QStringList> rows) {
    if (asked != *latest_ || !picture)
        return;
    picture_ = std::move(picture);
    summary_->setText(summary_of(picture_->graph));
    rows_->set_rows(std::move(rows));
    view_->set_picture(picture_);
    for (QPushButton* action : {zoom_in_, zoom_out_, whole_, export_png_, export_svg_})
        action->setEnabled(true);
    // Comes after set_picture(), which may clear a highlight made for another number of nodes.
    apply_highlight();
    emit graph_shown();
}

// An empty function clears the highlight. Without a picture the predicate is only stored, and
// take_picture() applies it later.
void KeywordGraphDialog::set_highlighted(std::function<bool(const QString& keyword)> chosen) {
    chosen_ = std::move(chosen);
    apply_highlight();
}

void KeywordGraphDialog::apply_highlight() {
    if (!picture_)
        return;
    std::vector<bool> lit;
    if (chosen_) {
        lit.reserve(picture_->graph.nodes.size());
        for (const keyword_graph::GraphNode& node : picture_->graph.nodes)
            lit.push_back(chosen_(node.keyword));
        // The view takes an empty list as no highlight. A predicate that matches no node therefore
        // leaves the whole graph in full colour instead of fading all of it.
        if (std::none_of(lit.begin(), lit.end(), [](bool on) { return on; }))
            lit.clear();
    }
    view_->set_highlighted(std::move(lit));
}

void KeywordGraphDialog::choose_keyword(const QString& keyword) {
    if (!picture_)
        return;
    const auto& nodes = picture_->graph.nodes;
    const auto found =
        std::find_if(nodes.begin(), nodes.end(), [&](const auto& node) { return node.keyword == keyword; });
    if (found == nodes.end())
        return;
    const auto node = std::size_t(found - nodes.begin());
    view_->choose(node);
    // Moves the view only when the node lies outside it, whereas a row chosen in the table always
    // centres it.
    view_->bring_into_sight(node);
    // Without this the selected row would centre the view and emit keyword_chosen back to the
    // caller.
    const QSignalBlocker quiet(data_->selectionModel());
    data_->selectRow(int(node));
}

const keyword_graph::GraphPicture* KeywordGraphDialog::picture() const {
    return picture_.get();
}

// Needs a picture. The table's handler checks for one, and the view reports a click only on a
// picture it holds, which is set and cleared together with this one.
void KeywordGraphDialog::choose_node(int node) {
    const keyword_graph::GraphNode& chosen = picture_->graph.nodes.at(std::size_t(node));
    emit keyword_chosen(chosen.keyword);
}

// The file dialog proposes a CSV's name: the same name with the picture's suffix.
QString KeywordGraphDialog::chosen_path(const QString& suffix) const {
    const QString csv = proposed_export_path(name_ + QStringLiteral("_需求图谱"), QDateTime::currentDateTime());
    // Only the three letters are cut and the dot stays: a name ending in ".csv" becomes one ending
    // in ".png" when the suffix is "png".
    return actions_.choose_export_file(csv.chopped(QStringLiteral("csv").size()) + suffix);
}

void KeywordGraphDialog::save(const QString& path, const QByteArray& bytes) {
    if (const std::optional<QString> failure = save_export(path, bytes))
        actions_.show_message(*failure);
}

void KeywordGraphDialog::export_png() {
    // A missing picture and a cancelled choice both end as an empty path.
    const QString path = picture_ ? chosen_path(QStringLiteral("png")) : QString();
    if (path.isEmpty())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Painted afresh from the picture and not grabbed from the view, so the zoom, the pan, the
    // chosen node and the highlight on screen do not reach the file.
    graph_image(*picture_).save(&buffer, "PNG");
    save(path, bytes);
}

void KeywordGraphDialog::export_svg() {
    const QString path = picture_ ? chosen_path(QStringLiteral("svg")) : QString();
    if (!path.isEmpty())
        save(path, keyword_graph::graph_svg(*picture_));
}

// Reads the panel once: the function returned owns a set of keywords, so it does not follow later
// choices in the panel and does not need the panel to live on. Row n of `keywords` must be row n
// of the panel. With nothing chosen the function is empty, which set_highlighted() takes as no
// highlight.
std::function<bool(const QString& keyword)> chosen_in_panel(const RootsPanel& panel, const QStringList& keywords) {
    const QStringList groups = panel.chosen_groups();
    if (!panel.roots_chosen() && groups.isEmpty())
        return {};
    QSet<QString> chosen;
    // The panel's shown rows count only while roots are chosen; with groups alone, a row gets in
    // by its group.
    for (qsizetype row = 0; row < keywords.size(); ++row)
        if ((panel.roots_chosen() && panel.shown(std::size_t(row))) || groups.contains(panel.group(std::size_t(row))))
            chosen.insert(keywords[row]);
    return [chosen = std::move(chosen)](const QString& keyword) { return chosen.contains(keyword); };
}

} // namespace collect
