#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace demand_map {

// One search's regions with their volumes, paired by position, as the service wrote them.
struct RegionVolumes {
    QStringList regions;
    QStringList volumes;
};

// What the map shows of a division.
struct TileDemand {
    qint64 volume = 0;
    bool has_volume = false; // some search gave it a volume; else the tile is drawn as without data
    int rank = 0;            // 1 for the largest volume, ties sharing a rank; 0 without a volume
};

// A region name that matches no tile, as written (trimmed), with its volume summed over the searches.
struct UnmatchedRegion {
    QString name;
    qint64 volume = 0;

    // The name as the map lists it: an empty one is named as such.
    QString shown_name() const { return name.isEmpty() ? QStringLiteral("（无名称）") : name; }
};

// The volumes of one or more searches summed per division, in the order of province_tiles(), with the names that
// matched none.
struct RegionDemand {
    std::vector<TileDemand> tiles;
    std::vector<UnmatchedRegion> unmatched; // in the order first met
    int keywords = 0;                       // how many searches went into it
    qint64 largest = 0;                     // the largest volume of a tile; 0 when none has one

    bool has_any_volume() const;
};

// A volume as the service writes it: ASCII or full-width digits, thousands separators (, or ，) and spaces around
// it allowed. None for anything else (a negative number, a fraction, a word, a number too large to add up).
std::optional<qint64> volume_of(const QString& text);

// Sums the searches' volumes by division. A region whose volume is not a number adds nothing; one without a
// volume (more regions than volumes) neither; a volume without a region is ignored. Never fails: input that makes
// no sense ends in a map without data.
RegionDemand region_demand(const std::vector<RegionVolumes>& searches);

// The rows of the map's table, 地区, 需求量 and 排名: the divisions with a volume by rank, then the names that
// matched none, marked as not on the map.
QList<QStringList> demand_rows(const RegionDemand& demand);
QStringList demand_headers();

} // namespace demand_map
