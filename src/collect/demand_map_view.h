#pragma once

#include "demand_map/map_layout.h"

#include <QImage>
#include <QWidget>

class QPainter;

namespace collect {

// Draws a demand map as map_picture() placed it: nothing is worked out here. Hovering a tile shows its name,
// volume and rank.
class DemandMapView : public QWidget {
    Q_OBJECT

public:
    explicit DemandMapView(demand_map::MapPicture picture, QWidget* parent = nullptr);

    const demand_map::MapPicture& picture() const { return picture_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    demand_map::MapPicture picture_;
};

void paint_map(QPainter& painter, const demand_map::MapPicture& picture);
// The map on white, at its own size: what 导出PNG… saves.
QImage map_image(const demand_map::MapPicture& picture);

} // namespace collect
