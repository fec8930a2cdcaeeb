/*
 * Keeps the fixed table of the map's squares and finds the square that a region name means.
 * tile_of() cleans the name, cuts at most one division suffix from it and looks for either form in
 * the table. Its answer is a position in province_tiles(), so lists kept in parallel to the table
 * depend on its order.
 */
#include "demand_map/province_tiles.h"

#include <QStringList>

namespace demand_map {

// Built on the first call and shared by reference from then on. The entries go row by row from the
// north, each row from west to east, and their places must stay below tile_columns and tile_rows.
const std::vector<ProvinceTile>& province_tiles() {
    static const std::vector<ProvinceTile> tiles{
        {QStringLiteral("黑龙江"), QStringLiteral("黑龙江省"), 7, 0},
        {QStringLiteral("内蒙古"), QStringLiteral("内蒙古自治区"), 4, 1},
        {QStringLiteral("北京"), QStringLiteral("北京市"), 5, 1},
        {QStringLiteral("辽宁"), QStringLiteral("辽宁省"), 6, 1},
        {QStringLiteral("吉林"), QStringLiteral("吉林省"), 7, 1},
        {QStringLiteral("新疆"), QStringLiteral("新疆维吾尔自治区"), 0, 2},
        {QStringLiteral("甘肃"), QStringLiteral("甘肃省"), 1, 2},
        {QStringLiteral("宁夏"), QStringLiteral("宁夏回族自治区"), 2, 2},
        {QStringLiteral("陕西"), QStringLiteral("陕西省"), 3, 2},
        {QStringLiteral("山西"), QStringLiteral("山西省"), 4, 2},
        {QStringLiteral("河北"), QStringLiteral("河北省"), 5, 2},
        {QStringLiteral("天津"), QStringLiteral("天津市"), 6, 2},
        {QStringLiteral("西藏"), QStringLiteral("西藏自治区"), 0, 3},
        {QStringLiteral("青海"), QStringLiteral("青海省"), 1, 3},
        {QStringLiteral("四川"), QStringLiteral("四川省"), 2, 3},
        {QStringLiteral("重庆"), QStringLiteral("重庆市"), 3, 3},
        {QStringLiteral("河南"), QStringLiteral("河南省"), 4, 3},
        {QStringLiteral("山东"), QStringLiteral("山东省"), 5, 3},
        {QStringLiteral("江苏"), QStringLiteral("江苏省"), 6, 3},
        {QStringLiteral("云南"), QStringLiteral("云南省"), 1, 4},
        {QStringLiteral("贵州"), QStringLiteral("贵州省"), 2, 4},
        {QStringLiteral("湖南"), QStringLiteral("湖南省"), 3, 4},
        {QStringLiteral("湖北"), QStringLiteral("湖北省"), 4, 4},
        {QStringLiteral("安徽"), QStringLiteral("安徽省"), 5, 4},
        {QStringLiteral("上海"), QStringLiteral("上海市"), 6, 4},
        {QStringLiteral("广西"), QStringLiteral("广西壮族自治区"), 2, 5},
        {QStringLiteral("广东"), QStringLiteral("广东省"), 3, 5},
        {QStringLiteral("江西"), QStringLiteral("江西省"), 4, 5},
        {QStringLiteral("福建"), QStringLiteral("福建省"), 5, 5},
        {QStringLiteral("浙江"), QStringLiteral("浙江省"), 6, 5},
        {QStringLiteral("海南"), QStringLiteral("海南省"), 2, 6},
        {QStringLiteral("澳门"), QStringLiteral("澳门特别行政区"), 3, 6},
        {QStringLiteral("香港"), QStringLiteral("香港特别行政区"), 4, 6},
        {QStringLiteral("台湾"), QStringLiteral("台湾省"), 6, 6},
    };
    return tiles;
}

namespace {

// The name without spaces anywhere (the service pads some) and without 中国 before it.
QString plain_name(const QString& region_name) {
    QString name;
    for (const QChar c : region_name)
        if (!c.isSpace())
            name.append(c);
    // Looked for after the spaces are gone, so 中 国 广东 becomes 广东 as well. The size check leaves a
    // bare 中国 as it is instead of making it empty.
    if (name.startsWith(QStringLiteral("中国")) && name.size() > 2)
        name.remove(0, 2);
    return name;
}

// What a full name ends in, the longest first, so that 自治区 is not cut from 壮族自治区 alone.
const QStringList& division_suffixes() {
    static const QStringList suffixes{QStringLiteral("特别行政区"), QStringLiteral("维吾尔自治区"),
                                      QStringLiteral("壮族自治区"), QStringLiteral("回族自治区"),
                                      QStringLiteral("自治区"),     QStringLiteral("省"),
                                      QStringLiteral("市")};
    return suffixes;
}

} // namespace

// Example: " 中国广西壮族自治区" is cleaned to 广西壮族自治区, shortened to 广西 and found at index 25.
std::optional<std::size_t> tile_of(const QString& region_name) {
    const QString name = plain_name(region_name);
    QString short_name = name;
    // A name that is nothing but a suffix, such as 省, is kept whole, as the rest would be empty.
    // The search ends at the first suffix that fits: going on to 自治区 after 壮族自治区 would overwrite
    // 广西 with 广西壮族, which is no short name in the table.
    for (const QString& suffix : division_suffixes())
        if (name.size() > suffix.size() && name.endsWith(suffix)) {
            short_name = name.chopped(suffix.size());
            break;
        }
    const std::vector<ProvinceTile>& tiles = province_tiles();
    // Either form may match: the cleaned name against the full one, the shortened name against the
    // short one. A name that came short has no suffix to lose and matches through the second test.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].full_name == name || tiles[i].name == short_name)
            return i;
    return std::nullopt;
}

} // namespace demand_map
