/*
 * Checks the fixed grid of divisions and the lookup from a written name to an index into it.
 * tile_of strips what surrounds a name, and its index is valid for province_tiles(), so the layout
 * tests find squares by name and the last test sends each tile's own names back through the
 * lookup.
 */
#include "demand_map/province_tiles.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using demand_map::province_tiles;
using demand_map::ProvinceTile;
using demand_map::tile_of;

// An unknown name is recorded as a failure and falls back to tile 0, so the caller still gets a
// valid reference and the test runs on.
const ProvinceTile& tile_named(const char* name) {
    const std::optional<std::size_t> found = tile_of(QString::fromUtf8(name));
    EXPECT_TRUE(found) << name;
    return province_tiles().at(found.value_or(0));
}

TEST(ProvinceTilesTest, EveryDivisionHasASquareOfItsOwnOnTheGrid) {
    EXPECT_EQ(province_tiles().size(), 34u);
    std::set<std::pair<int, int>> places;
    std::set<QString> names;
    for (const ProvinceTile& tile : province_tiles()) {
        // insert() reports false in second when the value is already there, which catches two
        // tiles on one square or with one name.
        EXPECT_TRUE(places.insert({tile.column, tile.row}).second) << tile.name.toStdString();
        EXPECT_TRUE(names.insert(tile.name).second) << tile.name.toStdString();
        EXPECT_GE(tile.column, 0);
        EXPECT_LT(tile.column, demand_map::tile_columns);
        EXPECT_GE(tile.row, 0);
        EXPECT_LT(tile.row, demand_map::tile_rows);
    }
    for (const char* name : {"香港", "澳门", "台湾"})
        EXPECT_TRUE(tile_of(QString::fromUtf8(name))) << name;
}

// The grid keeps the country's shape where a reader looks for it first.
TEST(ProvinceTilesTest, TheSquaresKeepTheGeography) {
    // The edges are taken from the tiles themselves, so these checks hold for the outermost
    // occupied squares, not just for the declared grid size.
    int last_column = 0;
    int last_row = 0;
    for (const ProvinceTile& tile : province_tiles()) {
        last_column = std::max(last_column, tile.column);
        last_row = std::max(last_row, tile.row);
    }
    EXPECT_EQ(tile_named("黑龙江").row, 0);
    EXPECT_EQ(tile_named("黑龙江").column, last_column);
    EXPECT_EQ(tile_named("新疆").column, 0);
    EXPECT_EQ(tile_named("海南").row, last_row);
    EXPECT_LT(tile_named("北京").row, tile_named("广东").row);
    EXPECT_LT(tile_named("四川").column, tile_named("上海").column);
    EXPECT_LT(tile_named("澳门").column, tile_named("香港").column);
    EXPECT_GT(tile_named("台湾").column, tile_named("福建").column);
    EXPECT_EQ(tile_named("吉林").row, tile_named("黑龙江").row + 1);
}

TEST(ProvinceTilesTest, NamesMatchHoweverTheServiceWritesThem) {
    // Blanks, suffixes such as 省 and 壮族自治区, and the prefix 中国 may surround a name, but a whole
    // division name must remain: 省 and 中国 alone leave none, 广东广东 is no single name, and 广州 is a
    // city. 山西 and 陕西 must stay apart.
    const struct {
        const char* written;
        const char* tile; // nullptr: no tile
    } cases[] = {
        {"广东", "广东"},       {"广东省", "广东"},         {" 广东省 ", "广东"},
        {"北京市", "北京"},     {"北京", "北京"},           {"重庆市", "重庆"},
        {"内蒙古", "内蒙古"},   {"内蒙古自治区", "内蒙古"}, {"广西壮族自治区", "广西"},
        {"广西", "广西"},       {"宁夏回族自治区", "宁夏"}, {"新疆维吾尔自治区", "新疆"},
        {"西藏自治区", "西藏"}, {"香港特别行政区", "香港"}, {"澳门特别行政区", "澳门"},
        {"中国香港", "香港"},   {"台湾省", "台湾"},         {"山西", "山西"},
        {"陕西省", "陕西"},     {"黑龙江省", "黑龙江"},     {"", nullptr},
        {"省", nullptr},        {"自治区", nullptr},        {"中国", nullptr},
        {"全国", nullptr},      {"其他", nullptr},          {"广州", nullptr},
        {"广东广东", nullptr},  {"Guangdong", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::size_t> found = tile_of(QString::fromUtf8(c.written));
        if (!c.tile) {
            EXPECT_FALSE(found) << c.written;
            continue;
        }
        ASSERT_TRUE(found) << c.written;
        EXPECT_EQ(province_tiles()[*found].name, QString::fromUtf8(c.tile)) << c.written;
    }
}

TEST(ProvinceTilesTest, EveryFullNameMatchesItsOwnSquare) {
    for (std::size_t i = 0; i < province_tiles().size(); ++i) {
        // Comparing the optional with i fails both for a miss and for a match with another tile.
        EXPECT_EQ(tile_of(province_tiles()[i].full_name), i) << province_tiles()[i].full_name.toStdString();
        EXPECT_EQ(tile_of(province_tiles()[i].name), i) << province_tiles()[i].name.toStdString();
    }
}

} // namespace
