/*
 * Follows volumes from raw text to table rows: volume_of parses one text, region_demand pairs
 * regions with volumes by position and sums them over all searches, and demand_rows lists the
 * result. Names that match a division add to its tile and the others go to unmatched, so both have
 * to be looked at to account for the input. The last tests feed in mismatched lists and random
 * text.
 */
#include "demand_map/province_tiles.h"
#include "demand_map/region_demand.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <optional>

namespace {

using demand_map::region_demand;
using demand_map::RegionDemand;
using demand_map::RegionVolumes;
using demand_map::TileDemand;

QStringList texts(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

// Throws if the name has no tile, so pass known divisions only. The reference points into demand,
// which must outlive it.
const TileDemand& tile(const RegionDemand& demand, const char* name) {
    return demand.tiles.at(demand_map::tile_of(QString::fromUtf8(name)).value());
}

TEST(RegionDemandTest, VolumesAreReadAsTheServiceWritesThem) {
    // Full-width digits and both comma forms are accepted, but a comma needs digits on both sides.
    // Signs, decimals, other scripts and values beyond qint64 give no volume, which differs from
    // the valid volume 0.
    const struct {
        const char* text;
        std::optional<qint64> volume;
    } cases[] = {
        {"123", 123},
        {" 45 ", 45},
        {"0", 0},
        {"１２３", 123},
        {"1,234", 1234},
        {"1，234", 1234},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1.5", std::nullopt},
        {"12a", std::nullopt},
        {"约100", std::nullopt},
        {",", std::nullopt},
        {",12", std::nullopt},
        {"12,", std::nullopt},
        {"١٢", std::nullopt}, // Arabic-Indic digits: not what the service writes
        {"99999999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(demand_map::volume_of(QString::fromUtf8(c.text)), c.volume) << c.text;
}

TEST(RegionDemandTest, SearchesAreSummedByDivisionHoweverTheyNameIt) {
    // The two searches write the same divisions differently: 广东 gets 100 + 20 = 120, and 内蒙古 gets
    // 7 + 3 = 10, the 3 being a full-width digit.
    const RegionDemand demand =
        region_demand({{texts({"广东", "北京", "内蒙古"}), texts({"100", "50", "7"})},
                       {texts({"广东省", "北京市", "内蒙古自治区", "浙江"}), texts({"20", "50", "３", "60"})}});
    EXPECT_EQ(demand.keywords, 2);
    EXPECT_EQ(tile(demand, "广东").volume, 120);
    EXPECT_EQ(tile(demand, "北京").volume, 100);
    EXPECT_EQ(tile(demand, "内蒙古").volume, 10);
    EXPECT_EQ(tile(demand, "浙江").volume, 60);
    EXPECT_FALSE(tile(demand, "新疆").has_volume);
    EXPECT_EQ(demand.largest, 120);
    EXPECT_TRUE(demand.unmatched.empty());
}

TEST(RegionDemandTest, RanksFollowTheVolumesTiesSharingOne) {
    // A rank is one more than the number of larger volumes: the two at 50 share 1, and 30 comes
    // after both, so it is 3. A volume of 0 is still ranked, while a division without a volume has
    // rank 0 and no row.
    const RegionDemand demand =
        region_demand({{texts({"广东", "北京", "上海", "浙江", "江苏"}), texts({"30", "50", "50", "10", "0"})}});
    EXPECT_EQ(tile(demand, "北京").rank, 1);
    EXPECT_EQ(tile(demand, "上海").rank, 1);
    EXPECT_EQ(tile(demand, "广东").rank, 3);
    EXPECT_EQ(tile(demand, "浙江").rank, 4);
    EXPECT_EQ(tile(demand, "江苏").rank, 5);
    EXPECT_TRUE(tile(demand, "江苏").has_volume);
    EXPECT_EQ(tile(demand, "新疆").rank, 0);
    EXPECT_EQ(demand_map::demand_rows(demand),
              QList<QStringList>({texts({"北京", "50", "1"}), texts({"上海", "50", "1"}), texts({"广东", "30", "3"}),
                                  texts({"浙江", "10", "4"}), texts({"江苏", "0", "5"})}));
}

TEST(RegionDemandTest, NamesOfNoDivisionAreListedSummedNeverDropped) {
    // The trailing blank is trimmed before names are compared, so 海外 sums to 2 + 3 = 5. The empty
    // name keeps its volume and gets a placeholder when shown.
    const RegionDemand demand = region_demand(
        {{texts({"全国", "广东", "海外", ""}), texts({"5", "10", "2", "1"})}, {texts({"海外 "}), texts({"3"})}});
    ASSERT_EQ(demand.unmatched.size(), 3u);
    EXPECT_EQ(demand.unmatched[0].name, QStringLiteral("全国"));
    EXPECT_EQ(demand.unmatched[0].volume, 5);
    EXPECT_EQ(demand.unmatched[1].name, QStringLiteral("海外"));
    EXPECT_EQ(demand.unmatched[1].volume, 5);
    EXPECT_EQ(demand.unmatched[2].shown_name(), QStringLiteral("（无名称）"));
    EXPECT_EQ(tile(demand, "广东").volume, 10);
    const QList<QStringList> rows = demand_map::demand_rows(demand);
    ASSERT_EQ(rows.size(), 4);
    // Row 0 is 广东, since tiles come before unmatched names, whose third cell holds a note in place
    // of a rank.
    EXPECT_EQ(rows[1], texts({"全国", "5", "不在地图上"}));
}

// Bad input from outside gives a map without data, or with what made sense, never a failure.
TEST(RegionDemandTest, InputThatMakesNoSenseEndsInAMapWithoutData) {
    // Lists of unequal length are paired up to the shorter one: with 上海, 广东 and the single volume
    // 4, 广东 has none. A guangdong of -2 asks for a comparison instead of an exact value: the sum
    // must exceed either of its two parts.
    const struct {
        const char* what;
        std::vector<RegionVolumes> searches;
        qint64 guangdong; // -1: no volume
    } cases[] = {
        {"no searches", {}, -1},
        {"no regions", {{{}, {}}}, -1},
        {"volumes without regions", {{{}, texts({"1", "2"})}}, -1},
        {"regions without volumes", {{texts({"广东", "北京"}), {}}}, -1},
        {"more regions than volumes", {{texts({"上海", "广东"}), texts({"4"})}}, -1},
        {"more volumes than regions", {{texts({"广东"}), texts({"4", "5"})}}, 4},
        {"words for volumes", {{texts({"广东", "北京"}), texts({"很多", "-1"})}}, -1},
        {"one good volume among bad", {{texts({"广东", "广东"}), texts({"abc", "9"})}}, 9},
        {"a sum too large", {{texts({"广东", "广东"}), texts({"999999999999999999", "999999999999999999"})}}, -2},
    };
    for (const auto& c : cases) {
        const RegionDemand demand = region_demand(c.searches);
        // Fatal, because tile() below indexes this list.
        ASSERT_EQ(demand.tiles.size(), demand_map::province_tiles().size()) << c.what;
        const TileDemand& guangdong = tile(demand, "广东");
        if (c.guangdong == -1) {
            EXPECT_FALSE(guangdong.has_volume) << c.what;
        } else if (c.guangdong == -2) {
            EXPECT_GT(guangdong.volume, 999999999999999999) << c.what;
            EXPECT_EQ(demand.largest, guangdong.volume) << c.what;
        } else {
            EXPECT_EQ(guangdong.volume, c.guangdong) << c.what;
        }
        // No case gives 北京 a readable volume, and a region skipped for that reason must not turn
        // up as unmatched either.
        EXPECT_FALSE(tile(demand, "北京").has_volume) << c.what;
        EXPECT_TRUE(demand.unmatched.empty()) << c.what;
    }
}

// Whatever the texts hold (any code point, lone surrogates, control characters), the map is made and stays whole.
TEST(RegionDemandTest, ArbitraryTextsNeverBreakTheMap) {
    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    QRandomGenerator random(20270104);
    // Gives 0 to 7 UTF-16 units drawn from the whole range, so empty texts and unpaired surrogates
    // can occur.
    const auto any_text = [&random] {
        QString text;
        const int length = random.bounded(8);
        for (int i = 0; i < length; ++i)
            text.append(QChar(char16_t(random.bounded(0x10000))));
        return text;
    };
    std::vector<RegionVolumes> searches;
    for (int search = 0; search < 200; ++search) {
        RegionVolumes one;
        for (int region = random.bounded(12); region > 0; --region) {
            // About a third of the names are real divisions and a third of the volumes real
            // numbers. Purely random text would hardly ever match, and the summing would go
            // untested.
            one.regions.append(random.bounded(3) == 0 ? demand_map::province_tiles()[random.bounded(34)].full_name
                                                      : any_text());
            one.volumes.append(random.bounded(3) == 0 ? QString::number(random.bounded(100000)) : any_text());
        }
        searches.push_back(one);
    }
    const RegionDemand demand = region_demand(searches);
    EXPECT_EQ(demand.tiles.size(), demand_map::province_tiles().size());
    // Each search counts as one keyword, even if it drew no regions or no readable volume.
    EXPECT_EQ(demand.keywords, 200);
    // Each unmatched name and each tile with a volume gives exactly one row, so nothing is lost or
    // listed twice.
    EXPECT_EQ(demand_map::demand_rows(demand).size(),
              qsizetype(demand.unmatched.size()) +
                  std::count_if(demand.tiles.begin(), demand.tiles.end(),
                                [](const TileDemand& tile) { return tile.has_volume; }));
}

} // namespace
