/*
 * Builds the demand map window around a single picture. The constructor lays the demand out once
 * with map_picture(); the painted view, the swatches in the data table and both exports take their
 * colours and texts from that result, so they agree. An export asks for a path first, renders its
 * bytes only when one was chosen, then passes them to save_export(), whose failure text goes to
 * the show_message action. show_table_demand_map() is the way in for tables: it sums their
 * searches and opens a window that lives on by itself.
 */
#include "collect/demand_map_dialog.h"

#include "collect/demand_map_view.h"
#include "demand_map/map_layout.h"
#include "demand_map/map_svg.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace collect {

namespace {

// Uses one text as both object name and accessible name, and returns the control in its own type
// so that the call can wrap the `new` expression.
template <typename Control> Control* named(Control* control, const QString& name) {
    control->setObjectName(name);
    control->setAccessibleName(name);
    return control;
}

// A push button in a QDialog is auto-default unless told otherwise, and Enter would then press one
// of them even with the focus elsewhere in the window.
QPushButton* button(QWidget* parent, const QString& text) {
    auto* made = named(new QPushButton(text, parent), text);
    made->setAutoDefault(false);
    return made;
}

// The table of 查看数据, each division's row with its tile's colour as a swatch beside its name.
QStandardItemModel* data_model(const demand_map::RegionDemand& demand, const demand_map::MapPicture& picture,
                               QObject* parent) {
    // The model belongs to `parent`, and appendRow() below passes the items of each row on to the
    // model, so nothing here is deleted by hand.
    auto* model = new QStandardItemModel(0, 3, parent);
    model->setHorizontalHeaderLabels(demand_map::demand_headers());
    for (const QStringList& row : demand_map::demand_rows(demand)) {
        QList<QStandardItem*> items;
        for (const QString& text : row) {
            auto* item = new QStandardItem(text);
            // Items are editable by default; a cell typed over would no longer match the map.
            item->setEditable(false);
            items.append(item);
        }
        // Tiles are found by comparing their name with the row's first cell, so a row must have at
        // least one cell. A row whose name is on no tile simply gets no swatch.
        for (const demand_map::PlacedTile& tile : picture.tiles)
            if (tile.name == row.front())
                items.front()->setData(QColor(tile.fill.red, tile.fill.green, tile.fill.blue), Qt::DecorationRole);
        model->appendRow(items);
    }
    return model;
}

// Shared by the label and the view's accessible description so that both say the same: 3 gives
// “汇总了 3 个关键字的需求量”.
QString keyword_count(int keywords) {
    return QStringLiteral("汇总了 %1 个关键字的需求量").arg(keywords);
}

} // namespace

DemandMapDialog::DemandMapDialog(const QString& title, const QString& name, demand_map::RegionDemand demand,
                                 Actions actions, QWidget* parent)
    : QDialog(parent), name_(name), demand_(std::move(demand)), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("需求地图"));
    // Named after what it shows, so that maps open side by side are told apart in the taskbar and by a screen reader.
    setWindowTitle(title);
    // Reads demand_, as the parameter has been moved from by now. The view takes a copy of the
    // picture, and data_model() below reads the same tiles.
    const demand_map::MapPicture picture = demand_map::map_picture(demand_, title);
    view_ = named(new DemandMapView(picture, this), QStringLiteral("需求地图图表"));
    // The map is painted, with no child controls a screen reader could walk through, so the
    // description sends its user to the data table.
    view_->setAccessibleDescription(title + QStringLiteral("；") + keyword_count(demand_.keywords) +
                                    QStringLiteral("。按「查看数据」读各地区的需求量与排名。"));
    auto* count = named(new QLabel(keyword_count(demand_.keywords), this), QStringLiteral("关键字数"));
    auto* unmatched_label = new QLabel(QStringLiteral("未在地图上的地区"), this);
    unmatched_ = named(new QListWidget(this), QStringLiteral("未在地图上的地区"));
    unmatched_label->setBuddy(unmatched_);
    // A region shown as “海外” with a volume of 120 becomes the line “海外：120”.
    for (const demand_map::UnmatchedRegion& region : demand_.unmatched)
        unmatched_->addItem(region.shown_name() + QStringLiteral("：") + QString::number(region.volume));
    // The placeholder is an ordinary item, so the list's count is 1, not 0, when every name found
    // its tile.
    if (demand_.unmatched.empty())
        unmatched_->addItem(QStringLiteral("（无）"));
    unmatched_->setMaximumWidth(180);

    show_data_ = button(this, QStringLiteral("查看数据"));
    // Being checkable makes the button emit toggled() with its new state, which the connection
    // below uses as the table's visibility.
    show_data_->setCheckable(true);
    data_model_ = data_model(demand_, picture, this);
    data_ = named(new QTableView(this), QStringLiteral("需求数据"));
    data_->setModel(data_model_);
    data_->verticalHeader()->setVisible(false);
    data_->setSelectionBehavior(QAbstractItemView::SelectRows);
    data_->horizontalHeader()->setStretchLastSection(true);
    // Matches the unchecked button. Hiding it explicitly also keeps the table from appearing along
    // with the dialog when that is shown.
    data_->hide();
    export_png_ = button(this, QStringLiteral("导出PNG…"));
    export_svg_ = button(this, QStringLiteral("导出SVG…"));
    close_ = button(this, QStringLiteral("关闭"));

    auto* scroll = named(new QScrollArea(this), QStringLiteral("地图区域"));
    // From here on the scroll area owns the view. Not being resizable, it leaves the view at the
    // picture's size and shows scroll bars instead of stretching it; tile positions are in picture
    // coordinates and are not scaled.
    scroll->setWidget(view_);
    scroll->setWidgetResizable(false);
    auto* side = new QVBoxLayout;
    side->addWidget(unmatched_label);
    side->addWidget(unmatched_, 1);
    auto* panes = new QHBoxLayout;
    panes->addWidget(scroll, 1);
    panes->addLayout(side);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* action : {show_data_, export_png_, export_svg_})
        buttons->addWidget(action);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(count);
    layout->addLayout(panes, 1);
    layout->addWidget(data_);
    layout->addLayout(buttons);
    // The extra 240 covers the side list, at most 180 wide, with margins and frames; the extra 120
    // covers the label and the buttons. A map of 800 by 600 opens at 1040 by 720.
    resize(view_->sizeHint().width() + 240, view_->sizeHint().height() + 120);

    // Opening the table also moves the focus into it, so that the arrow keys read its rows at
    // once.
    connect(show_data_, &QPushButton::toggled, this, [this](bool shown) {
        data_->setVisible(shown);
        if (shown)
            data_->setFocus();
    });
    connect(export_png_, &QPushButton::clicked, this, &DemandMapDialog::export_png);
    connect(export_svg_, &QPushButton::clicked, this, &DemandMapDialog::export_svg);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
}

// The file dialog proposes a CSV's name: the same name with the picture's suffix.
QString DemandMapDialog::chosen_path(const QString& suffix) const {
    // Only the three letters “csv” are cut off and the dot stays, so `suffix` must come without
    // one: “….csv” with “png” becomes “….png”.
    const QString csv = proposed_export_path(name_ + QStringLiteral("_需求地图"), QDateTime::currentDateTime());
    return actions_.choose_export_file(csv.chopped(QStringLiteral("csv").size()) + suffix);
}

// Success is silent; save_export() returns a text only when the file could not be written.
void DemandMapDialog::save(const QString& path, const QByteArray& bytes) {
    if (const std::optional<QString> failure = save_export(path, bytes))
        actions_.show_message(*failure);
}

void DemandMapDialog::export_png() {
    const QString path = chosen_path(QStringLiteral("png"));
    if (path.isEmpty())
        return;
    // The PNG is encoded in memory so that it is written by the same save() as the SVG. `bytes`
    // must outlive the buffer that fills it. The image is drawn anew from the picture, so it holds
    // the whole map however far the view is scrolled.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    map_image(view_->picture()).save(&buffer, "PNG");
    save(path, bytes);
}

void DemandMapDialog::export_svg() {
    const QString path = chosen_path(QStringLiteral("svg"));
    if (!path.isEmpty())
        save(path, demand_map::map_svg(view_->picture()));
}

void show_table_demand_map(const std::vector<demand_map::RegionVolumes>& searches, bool selected, const QString& table,
                           const DemandMapDialog::Actions& actions, QWidget* parent) {
    // With nothing to sum no window opens, and the message tells an empty selection from an empty
    // table.
    if (searches.empty())
        return actions.show_message(selected ? QStringLiteral("选中的行没有采集到的关键字。")
                                             : QStringLiteral("还没有采集到的关键字。"));
    // With three searches the title is “选中的 3 个关键字的需求地图” for a selection, or “批量采集的 3 个关键字的需求地图”
    // for the whole of that table.
    const QString title =
        (selected ? QStringLiteral("选中的 %1 个关键字的需求地图") : table + QStringLiteral("的 %1 个关键字的需求地图"))
            .arg(searches.size());
    auto* map = new DemandMapDialog(title, table, demand_map::region_demand(searches), actions, parent);
    // show() returns at once and no pointer is kept, so the dialog has to delete itself when
    // closed; otherwise each closed map would stay in memory until `parent` goes.
    map->setAttribute(Qt::WA_DeleteOnClose);
    map->show();
}

} // namespace collect
