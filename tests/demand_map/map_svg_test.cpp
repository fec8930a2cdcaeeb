/*
 * Turns region volumes into a picture and then into SVG bytes, and parses those bytes back with an
 * XML reader, so the checks rest on what the file says and not on its exact text. Volumes go
 * through region_demand, map_picture and map_svg in that order, and read_svg sorts the result into
 * a ReadSvg. One test stops at the picture and looks up tiles by point instead.
 */
#include "demand_map/map_layout.h"
#include "demand_map/map_svg.h"
#include "demand_map/province_tiles.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

namespace {

using demand_map::map_picture;
using demand_map::map_svg;
using demand_map::region_demand;

// What the SVG holds, read back as a reader of the file would: each tile by its region with its fill, texts and
// hover text, the legend's labels, the unmatched lines and the title.
struct ReadSvg {
    // The fill is the last rect's in the group, the texts keep document order (the name, then the
    // volume if there is one), and the title is the hover text.
    struct Tile {
        QString fill;
        QStringList texts;
        QString title;
    };
    // Keyed by the data-region attribute, which holds the short name: 广东, even when the input said
    // 广东省.
    std::map<QString, Tile> tiles;
    QStringList legend;
    QStringList unmatched;
    QString title;
    QString error;
};

// Walks the stream once, using the enclosing groups to decide where a text belongs. Elements it
// does not know are passed over, so extra shapes do not disturb the result.
ReadSvg read_svg(const QByteArray& bytes) {
    ReadSvg read;
    QXmlStreamReader xml(bytes);
    QStringList groups; // the ids and regions of the groups we are in, innermost last
    QString region;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto attributes = xml.attributes();
            if (xml.name() == u"g") {
                // Pushed even when the group has no id, so that each closing g has an entry to
                // remove.
                groups.append(attributes.value(QLatin1String("id")).toString());
                if (attributes.hasAttribute(QLatin1String("data-region")))
                    region = attributes.value(QLatin1String("data-region")).toString();
            } else if (xml.name() == u"rect" && !region.isEmpty()) {
                read.tiles[region].fill = attributes.value(QLatin1String("fill")).toString();
            } else if (xml.name() == u"title" && !region.isEmpty()) {
                // readElementText also consumes the closing tag, so the loop goes on after the
                // element. A title outside a tile is ignored.
                read.tiles[region].title = xml.readElementText();
            } else if (xml.name() == u"text") {
                // The id is tested before the region and the groups, so the heading never lands
                // among a tile's texts or the legend.
                const bool is_title = attributes.value(QLatin1String("id")) == u"title";
                const QString text = xml.readElementText();
                if (is_title)
                    read.title = text;
                else if (!region.isEmpty())
                    read.tiles[region].texts.append(text);
                else if (groups.contains(QStringLiteral("legend")))
                    read.legend.append(text);
                else if (groups.contains(QStringLiteral("unmatched")))
                    read.unmatched.append(text);
            }
        } else if (xml.isEndElement() && xml.name() == u"g") {
            // Any closing group ends the current region, so this reader relies on a tile's rect,
            // title and texts coming before the end of any group nested in it.
            groups.removeLast();
            region.clear();
        }
    }
    // A parse error also makes atEnd() true, so the loop stops with whatever was read so far.
    // Tests therefore assert an empty error before they look at the rest.
    if (xml.hasError())
        read.error = xml.errorString();
    return read;
}

demand_map::RegionVolumes search(QStringList regions, QStringList volumes) {
    return {std::move(regions), std::move(volumes)};
}

TEST(MapSvgTest, TheFileHoldsEveryTileTheLegendAndTheUnmatchedNames) {
    // 广东 has the largest volume, 300, so it takes the darkest colour and rank 1, and five legend
    // steps of 60 start with 0 – 60. 海外<&> has no tile and carries characters that XML must
    // escape.
    const demand_map::RegionDemand demand =
        region_demand({search({QStringLiteral("广东省"), QStringLiteral("北京"), QStringLiteral("海外<&>")},
                              {QStringLiteral("300"), QStringLiteral("100"), QStringLiteral("7")})});
    const ReadSvg read = read_svg(map_svg(map_picture(demand, QStringLiteral("「创业」的需求地图"))));
    ASSERT_EQ(read.error, QString());
    EXPECT_EQ(read.title, QStringLiteral("「创业」的需求地图"));
    // Fatal on a mismatch, because the lookups with at() below would throw on a missing tile.
    ASSERT_EQ(read.tiles.size(), demand_map::province_tiles().size());
    const ReadSvg::Tile& guangdong = read.tiles.at(QStringLiteral("广东"));
    EXPECT_EQ(guangdong.texts, QStringList({QStringLiteral("广东"), QStringLiteral("300")}));
    EXPECT_EQ(guangdong.title, QStringLiteral("广东省\n需求量：300\n排名：第 1 名"));
    EXPECT_EQ(guangdong.fill, QStringLiteral("#081d58"));
    EXPECT_EQ(read.tiles.at(QStringLiteral("北京")).title, QStringLiteral("北京市\n需求量：100\n排名：第 2 名"));
    EXPECT_EQ(read.tiles.at(QStringLiteral("新疆")).texts, QStringList({QStringLiteral("新疆")}));
    EXPECT_EQ(read.tiles.at(QStringLiteral("新疆")).fill, demand_map::no_data_colour().name());
    EXPECT_EQ(read.legend.first(), QStringLiteral("需求量"));
    EXPECT_EQ(read.legend.at(1), QStringLiteral("0 – 60"));
    EXPECT_EQ(read.legend.last(), QStringLiteral("无数据"));
    EXPECT_EQ(read.unmatched, QStringList({QStringLiteral("未在地图上的地区"), QStringLiteral("海外<&>：7")}));
}

TEST(MapSvgTest, AMapWithoutDataIsStillAWellFormedFile) {
    // U+0001 cannot stand in an XML 1.0 file even when escaped, so it has to be dropped from the
    // title. With no volumes the legend keeps just its heading and the no-data entry.
    const ReadSvg read = read_svg(map_svg(map_picture(region_demand({}), QStringLiteral("控制\x01字符"))));
    ASSERT_EQ(read.error, QString());
    EXPECT_EQ(read.title, QStringLiteral("控制字符"));
    EXPECT_EQ(read.tiles.size(), demand_map::province_tiles().size());
    EXPECT_EQ(read.legend, QStringList({QStringLiteral("需求量"), QStringLiteral("无数据")}));
    EXPECT_TRUE(read.unmatched.isEmpty());
}

TEST(MapSvgTest, TheTileUnderAPointIsFound) {
    const demand_map::MapPicture picture = map_picture(region_demand({}), QString());
    // The index from tile_of also serves for picture.tiles, so both lists must keep the same
    // order.
    const std::size_t hainan = demand_map::tile_of(QStringLiteral("海南")).value();
    EXPECT_EQ(demand_map::tile_at(picture, picture.tiles[hainan].box.center()), hainan);
    EXPECT_EQ(demand_map::tile_at(picture, QPointF(1, 1)), std::nullopt);
    EXPECT_LE(picture.tiles[hainan].box.bottom(), picture.size.height());
}

// Names from outside may hold anything: the file stays well formed, and a name keeps what XML can hold of it.
TEST(MapSvgTest, NamesOfAnyCharactersGiveAWellFormedFile) {
    QString odd = QStringLiteral("甲");
    // Appended one by one as single UTF-16 units. U+D800 is followed by U+000B, so it stays an
    // unpaired surrogate; the emoji below is a valid pair and must survive.
    for (const char16_t c : {u'\x01', u'\xfffe', u'\xffff', u'\xd800', u'\x0b'})
        odd.append(QChar(c));
    odd.append(QStringLiteral("乙😀丙"));
    odd.append(QChar(u'\xdc00'));
    const demand_map::RegionDemand demand = region_demand({search({odd}, {QStringLiteral("5")})});
    const ReadSvg read = read_svg(map_svg(map_picture(demand, odd)));
    ASSERT_EQ(read.error, QString());
    EXPECT_EQ(read.title, QStringLiteral("甲乙😀丙"));
    // Entry 0 is the heading. value() gives an empty string if the entry is missing, so the check
    // fails without an out-of-range access.
    EXPECT_EQ(read.unmatched.value(1), QStringLiteral("甲乙😀丙：5"));
}

} // namespace
