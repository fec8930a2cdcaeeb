#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace demand_map {

// A provincial-level division as one square of the tile map: its short name (广东), its full name (广东省) and
// its place on a grid that keeps the country's shape, column 0 in the west and row 0 in the north.
struct ProvinceTile {
    QString name;
    QString full_name;
    int column = 0;
    int row = 0;
};

// All 34, 香港, 澳门 and 台湾 among them, each on a square of its own.
const std::vector<ProvinceTile>& province_tiles();

inline constexpr int tile_columns = 8;
inline constexpr int tile_rows = 7;

// The index in province_tiles() of the division a region name means, however the service writes it: short
// (内蒙古) or full (内蒙古自治区, 广西壮族自治区, 香港特别行政区), with spaces around it or 中国 before it. None
// for a name of no division.
std::optional<std::size_t> tile_of(const QString& region_name);

} // namespace demand_map
