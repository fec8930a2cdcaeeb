#pragma once

#include "collect/export_file.h"
#include "demand_map/region_demand.h"
#include "window_search/search_context.h"

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace collect {

class DemandMapView;

// 需求地图: the regions' volumes of one or more searches on a tile map of the provincial-level divisions, with its
// legend, the names that matched no tile listed beside it, how many keywords went into it, 查看数据 (a table of
// region, volume and rank for the keyboard and screen readers) and exports as PNG and SVG.
class DemandMapDialog : public QDialog {
    Q_OBJECT

public:
    struct Actions {
        ChooseExportFile choose_export_file;
        search::ShowMessage show_message;
    };

    // `title` names what is shown, `name` the files it is exported to.
    DemandMapDialog(const QString& title, const QString& name, demand_map::RegionDemand demand, Actions actions,
                    QWidget* parent);

    const demand_map::RegionDemand& demand() const { return demand_; }

private:
    void export_png();
    void export_svg();
    // Asks where, with the proposed name ending in `suffix`; empty when cancelled.
    QString chosen_path(const QString& suffix) const;
    void save(const QString& path, const QByteArray& bytes);

    QString name_;
    demand_map::RegionDemand demand_;
    Actions actions_;
    DemandMapView* view_ = nullptr;
    QListWidget* unmatched_ = nullptr;
    QPushButton* show_data_ = nullptr;
    QStandardItemModel* data_model_ = nullptr;
    QTableView* data_ = nullptr;
    QPushButton* export_png_ = nullptr;
    QPushButton* export_svg_ = nullptr;
    QPushButton* close_ = nullptr;
};

// 需求地图 of the keywords of a table, `searches` summed, beside `parent`: those selected when `selected`, else every
// one the table shows, named after `table` (批量采集, 挖掘长尾词); says so when there is no keyword found.
void show_table_demand_map(const std::vector<demand_map::RegionVolumes>& searches, bool selected, const QString& table,
                           const DemandMapDialog::Actions& actions, QWidget* parent);

} // namespace collect
