// The README's picture of 需求地图: the regions of three searches summed, as the batch and mining dialogs sum
// them, one name written in full (广东省) and one that is on no tile (全国), the mouse on 广东; the dialog saved as
// PNG. Run it under Xvfb (QT_QPA_PLATFORM=xcb) for the desktop's look: demand_map_screenshot <file.png>
#include "collect/demand_map_dialog.h"
#include "collect/demand_map_view.h"
#include "demand_map/province_tiles.h"
#include "demand_map/region_demand.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: demand_map_screenshot <file.png>\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    const QStringList regions{QStringLiteral("广东省"), QStringLiteral("北京"), QStringLiteral("江苏"),
                              QStringLiteral("浙江"),   QStringLiteral("山东"), QStringLiteral("四川"),
                              QStringLiteral("河南"),   QStringLiteral("湖北"), QStringLiteral("上海"),
                              QStringLiteral("福建")};
    const std::vector<demand_map::RegionVolumes> searches{
        {regions, {"26639", "22643", "20152", "17129", "11990", "10671", "8643", "6827", "6349", "5904"}},
        {regions.mid(0, 6) + QStringList{QStringLiteral("内蒙古自治区"), QStringLiteral("全国")},
         {"9120", "8010", "6400", "5800", "4100", "3900", "1200", "3000"}},
        {QStringList{QStringLiteral("新疆"), QStringLiteral("陕西"), QStringLiteral("湖南"), QStringLiteral("广西")},
         {"2100", "4300", "5200", "3900"}}};
    collect::DemandMapDialog dialog(QStringLiteral("选中的 3 个关键字的需求地图"), QStringLiteral("需求地图"),
                                    demand_map::region_demand(searches),
                                    {[](const QString&) { return QString(); }, [](const QString&) {}}, nullptr);
    dialog.resize(1000, 640);
    dialog.show();
    bool saved = false;
    QTimer::singleShot(300, &dialog, [&] {
        auto* view = dialog.findChild<collect::DemandMapView*>();
        const auto guangdong = demand_map::tile_of(QStringLiteral("广东"));
        if (view && guangdong) {
            const QPoint at = view->picture().tiles[*guangdong].box.center().toPoint();
            QHelpEvent hover(QEvent::ToolTip, at, view->mapToGlobal(at));
            QApplication::sendEvent(view, &hover);
        }
        QTimer::singleShot(300, &dialog, [&] {
            saved = dialog.screen()
                        ->grabWindow(0, dialog.frameGeometry().x(), dialog.frameGeometry().y(),
                                     dialog.frameGeometry().width(), dialog.frameGeometry().height())
                        .save(QString::fromLocal8Bit(argv[1]));
            application.quit();
        });
    });
    application.exec();
    return saved ? 0 : 1;
}
