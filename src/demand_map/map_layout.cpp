/*
 * Computes where everything on the map goes, with its colours and texts, and draws nothing itself.
 * map_picture places the province tiles in a grid on the left, then works down a panel on the
 * right: the legend, then the regions that have no tile. A running `y` carries the panel's height
 * from block to block, and the picture's size is taken from it at the end. tile_at then finds a
 * tile from the boxes stored in that same picture, so a point must be in the picture's
 * coordinates.
 */
#include "demand_map/map_layout.h"

#include "demand_map/province_tiles.h"

namespace demand_map {

namespace {

constexpr qreal margin = 16;
constexpr qreal title_height = 32;
constexpr qreal tile_size = 60;
constexpr qreal tile_gap = 4;
constexpr qreal panel_gap = 24;
constexpr qreal panel_width = 200;
constexpr qreal line_height = 22;
constexpr qreal swatch_size = 16;

// The weights add up to 1000, so luminance stays within 0 to 255. The ramp's fifth colour (65,
// 182, 196) gives 148 and takes dark ink; the sixth (29, 145, 192) gives 115 and takes white.
Rgb ink_on(const Rgb& fill) {
    // Relative luminance, roughly: past the ramp's middle white text reads better than black.
    const int luminance = (fill.red * 299 + fill.green * 587 + fill.blue * 114) / 1000;
    return luminance < 140 ? Rgb{255, 255, 255} : Rgb{33, 33, 33};
}

QString tip_of(const ProvinceTile& tile, const TileDemand& demand) {
    if (!demand.has_volume)
        return tile.full_name + QStringLiteral("\n需求量：无数据");
    return tile.full_name + QStringLiteral("\n需求量：") + QString::number(demand.volume) +
           QStringLiteral("\n排名：第 ") + QString::number(demand.rank) + QStringLiteral(" 名");
}

QString step_label(const LegendStep& step) {
    return step.low == step.high ? QString::number(step.low)
                                 : QString::number(step.low) + QStringLiteral(" – ") + QString::number(step.high);
}

} // namespace

MapPicture map_picture(const RegionDemand& demand, const QString& title) {
    MapPicture picture;
    // n tiles have n - 1 gaps between them, hence one gap taken off.
    const qreal grid_width = tile_columns * (tile_size + tile_gap) - tile_gap;
    const qreal grid_height = tile_rows * (tile_size + tile_gap) - tile_gap;
    const qreal top = margin + title_height;
    picture.title = {QRectF(margin, margin, grid_width + panel_gap + panel_width, title_height), title};

    const ColourScale scale(demand.largest);
    const std::vector<ProvinceTile>& tiles = province_tiles();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Volumes are paired with tiles by index, so demand.tiles must keep the order of
        // province_tiles(). A shorter list is not read past its end: the remaining tiles get a
        // default TileDemand.
        const TileDemand shown = i < demand.tiles.size() ? demand.tiles[i] : TileDemand{};
        PlacedTile placed;
        placed.box = QRectF(margin + tiles[i].column * (tile_size + tile_gap),
                            top + tiles[i].row * (tile_size + tile_gap), tile_size, tile_size);
        placed.fill = shown.has_volume ? scale.colour_of(shown.volume) : no_data_colour();
        placed.ink = ink_on(placed.fill);
        placed.name = tiles[i].name;
        placed.volume = shown.has_volume ? QString::number(shown.volume) : QString();
        placed.tip = tip_of(tiles[i], shown);
        picture.tiles.push_back(placed);
    }

    const qreal panel_left = margin + grid_width + panel_gap;
    qreal y = top;
    picture.legend_title = {QRectF(panel_left, y, panel_width, line_height), QStringLiteral("需求量")};
    y += line_height;
    // Captures `y` by reference, so each call moves the panel down one line; the swatch is centred
    // in its line, 3 below the top.
    const auto add_swatch = [&](const Rgb& fill, const QString& label) {
        const QRectF swatch(panel_left, y + (line_height - swatch_size) / 2, swatch_size, swatch_size);
        picture.legend.push_back(
            {swatch,
             fill,
             {QRectF(panel_left + swatch_size + 8, y, panel_width - swatch_size - 8, line_height), label}});
        y += line_height;
    };
    if (demand.has_any_volume())
        for (const LegendStep& step : scale.legend())
            add_swatch(step.colour, step_label(step));
    // Added even when there are no volumes, so the legend always explains the grey tiles.
    add_swatch(no_data_colour(), QStringLiteral("无数据"));

    if (!demand.unmatched.empty()) {
        y += line_height / 2;
        picture.unmatched_title = {QRectF(panel_left, y, panel_width, line_height), QStringLiteral("未在地图上的地区")};
        y += line_height;
        for (const UnmatchedRegion& region : demand.unmatched) {
            picture.unmatched.push_back({QRectF(panel_left, y, panel_width, line_height),
                                         region.shown_name() + QStringLiteral("：") + QString::number(region.volume)});
            y += line_height;
        }
    }
    // The panel grows with the unmatched regions and can reach below the grid, so the lower of the
    // two sets the height.
    picture.size = QSizeF(panel_left + panel_width + margin, std::max(top + grid_height, y) + margin);
    return picture;
}

// A point in a gap between tiles belongs to none of them.
std::optional<std::size_t> tile_at(const MapPicture& picture, const QPointF& point) {
    for (std::size_t i = 0; i < picture.tiles.size(); ++i)
        if (picture.tiles[i].box.contains(point))
            return i;
    return std::nullopt;
}

} // namespace demand_map
