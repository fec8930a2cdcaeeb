/*
 * Adds up the regional volumes of several searches and makes table rows of the sums.
 * region_demand() reads each volume with volume_of(), looks its region up with tile_of() and adds
 * it to that division's tile or to an entry for the unmatched name. Ranks and the largest volume
 * are worked out once the sums are final, and demand_rows() sorts by those ranks.
 */
#include "demand_map/region_demand.h"

#include "demand_map/province_tiles.h"

#include <algorithm>
#include <limits>
#include <map>

namespace demand_map {

namespace {

// Volumes of a day's searches are far below this; a sum that would pass it stops there rather than overflow.
constexpr qint64 largest_volume = std::numeric_limits<qint64>::max() / 4;

// Comparing b with the room left above a keeps the test itself from overflowing. This holds for
// values from 0 to largest_volume, which is what volume_of() and earlier sums deliver.
qint64 add_volumes(qint64 a, qint64 b) {
    return b > largest_volume - a ? largest_volume : a + b;
}

bool is_separator(QChar c) {
    return c == u',' || c == u'，';
}

// A rank is one more than the number of larger volumes, so 50, 30, 30 and 10 get 1, 2, 2 and 4.
void rank_tiles(std::vector<TileDemand>& tiles) {
    for (TileDemand& tile : tiles) {
        if (!tile.has_volume)
            continue;
        tile.rank = 1 + int(std::count_if(tiles.begin(), tiles.end(), [&tile](const TileDemand& other) {
                        return other.has_volume && other.volume > tile.volume;
                    }));
    }
}

} // namespace

bool RegionDemand::has_any_volume() const {
    return std::any_of(tiles.begin(), tiles.end(), [](const TileDemand& tile) { return tile.has_volume; });
}

std::optional<qint64> volume_of(const QString& text) {
    const QString trimmed = text.trimmed();
    // A separator at either end makes the text no number. Between digits its place is not checked:
    // 1,234 gives 1234 and 12,34 does too.
    if (trimmed.isEmpty() || is_separator(trimmed.front()) || is_separator(trimmed.back()))
        return std::nullopt;
    qint64 volume = 0;
    for (const QChar c : trimmed) {
        if (is_separator(c))
            continue;
        // Full-width digits are digits to Unicode too; other scripts' digits are not what the service writes.
        const bool digit = (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
        if (!digit)
            return std::nullopt;
        // Checked before it is made: a volume past the largest must not overflow on the way.
        if (volume > (largest_volume - c.digitValue()) / 10)
            return std::nullopt;
        volume = volume * 10 + c.digitValue();
    }
    return volume;
}

RegionDemand region_demand(const std::vector<RegionVolumes>& searches) {
    RegionDemand demand;
    // Where each unmatched name is in the list: a whole mining run may bring many.
    std::map<QString, std::size_t> unmatched_places;
    // Tiles without data get their entry too, so an index from tile_of() fits this list.
    demand.tiles.resize(province_tiles().size());
    demand.keywords = int(searches.size());
    for (const RegionVolumes& search : searches) {
        const qsizetype pairs = std::min(search.regions.size(), search.volumes.size());
        for (qsizetype i = 0; i < pairs; ++i) {
            // Read before the region is looked up, so a region without a usable volume neither
            // marks a tile nor enters the unmatched list.
            const std::optional<qint64> volume = volume_of(search.volumes[i]);
            if (!volume)
                continue;
            if (const std::optional<std::size_t> tile = tile_of(search.regions[i])) {
                TileDemand& shown = demand.tiles[*tile];
                shown.volume = add_volumes(shown.volume, *volume);
                // Set for a volume of 0 too: such a division is ranked, unlike one without data.
                shown.has_volume = true;
                continue;
            }
            const QString name = search.regions[i].trimmed();
            // A new name is stored with the index that the push_back below gives it. An index
            // stays valid when the vector grows, which a pointer into it would not.
            const auto [known, added] = unmatched_places.try_emplace(name, demand.unmatched.size());
            if (added)
                demand.unmatched.push_back({name, *volume});
            else
                demand.unmatched[known->second].volume = add_volumes(demand.unmatched[known->second].volume, *volume);
        }
    }
    // A rank depends on the other tiles' sums, so this has to wait until the last search is added.
    rank_tiles(demand.tiles);
    for (const TileDemand& tile : demand.tiles)
        demand.largest = std::max(demand.largest, tile.volume);
    return demand;
}

QStringList demand_headers() {
    return {QStringLiteral("地区"), QStringLiteral("需求量"), QStringLiteral("排名")};
}

QList<QStringList> demand_rows(const RegionDemand& demand) {
    std::vector<std::size_t> ranked;
    for (std::size_t i = 0; i < demand.tiles.size(); ++i)
        if (demand.tiles[i].has_volume)
            ranked.push_back(i);
    // Stable, so divisions that share a rank keep the order of the tiles.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&demand](std::size_t a, std::size_t b) { return demand.tiles[a].rank < demand.tiles[b].rank; });
    QList<QStringList> rows;
    for (const std::size_t i : ranked)
        rows.append(
            {province_tiles()[i].name, QString::number(demand.tiles[i].volume), QString::number(demand.tiles[i].rank)});
    for (const UnmatchedRegion& region : demand.unmatched)
        rows.append({region.shown_name(), QString::number(region.volume), QStringLiteral("不在地图上")});
    return rows;
}

} // namespace demand_map
