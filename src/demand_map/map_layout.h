#pragma once

#include "demand_map/colour_scale.h"
#include "demand_map/region_demand.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace demand_map {

struct PlacedText {
    QRectF box;
    QString text;
};

struct PlacedTile {
    QRectF box;
    Rgb fill;
    Rgb ink; // of its texts: light on dark tiles
    QString name;
    QString volume; // empty without a volume
    // What hovering shows: the name, the volume and the rank, one per line.
    QString tip;
};

struct PlacedSwatch {
    QRectF box;
    Rgb fill;
    PlacedText label;
};

// The whole map as it is drawn, in pixels, for the dialog's painter and the SVG alike: the title, a square per
// division in the order of province_tiles(), the legend (its steps, then one for no data) on the right and below
// it the names that matched no tile.
struct MapPicture {
    QSizeF size;
    PlacedText title;
    std::vector<PlacedTile> tiles;
    PlacedText legend_title;
    std::vector<PlacedSwatch> legend;
    PlacedText unmatched_title;
    std::vector<PlacedText> unmatched; // empty when every name matched
};

MapPicture map_picture(const RegionDemand& demand, const QString& title);

// The tile under `point`, if any.
std::optional<std::size_t> tile_at(const MapPicture& picture, const QPointF& point);

} // namespace demand_map
