/*
 * Checks the demand map of a keyword's regions from its entry points, the history dialog and the
 * results menu, through to its table, tooltip, exports and report. The first fixture stores three
 * searches of one keyword, and open_map() goes from the history dialog to the map built from the
 * latest search that has regions. The second fixture adds two more keywords, so that sums over a
 * selection or over a chosen root can be told from a single keyword's figures. Where the map's
 * dialog hangs matters: opened from the history it is a child of that dialog, and from the results
 * menu a child of the window, with no history dialog open.
 */
#include "history_fixture.h"

#include "collect/demand_map_dialog.h"
#include "collect/demand_map_view.h"
#include "collect/roots_panel.h"
#include "demand_map/province_tiles.h"
#include "history/keywords_model.h"
#include "root_words/lexicon_folder.h"
#include "word_book/word_book.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QXmlStreamReader>

#include <map>

namespace {

// The keyword both fixtures store and most tests open; its records are the ones the expected
// volumes come from.
const QString keyword = QStringLiteral("地图词");

// Region i belongs to volume i, so both lists must have the same length and order. The other
// figures of the record are fixed, as the map does not show them.
search::Findings with_regions(QStringList regions, QStringList volumes) {
    search::Findings record = found(keyword, QStringLiteral("900"), QStringLiteral("90"), QStringLiteral("蕴含商机"));
    record.regions = std::move(regions);
    record.volumes = std::move(volumes);
    return record;
}

// A perceived lightness in whole numbers. The weights add up to 1000, so black gives 0 and white
// 255000; the result is meant for comparing two colours.
int lightness(const QColor& colour) {
    return colour.red() * 299 + colour.green() * 587 + colour.blue() * 114;
}

// The keyword's records: an older search, the latest with regions (广东省 written in full, 全国 on no tile), and a
// newer one that found no regions, which the map passes over.
class DemandMapDialogTest : public HistoryTest {
protected:
    DemandMapDialogTest() {
        // The three records tell the possible mistakes apart: 新疆 with 999 would show if an older
        // search were used or added in, and the map would be empty if the newest search were taken
        // without looking for regions.
        store_searches(
            history_path,
            {{QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
              with_regions({QStringLiteral("新疆")}, {QStringLiteral("999")})},
             {QDateTime(QDate(2026, 12, 2), QTime(9, 0)),
              with_regions(
                  {QStringLiteral("广东省"), QStringLiteral("北京"), QStringLiteral("浙江"), QStringLiteral("全国")},
                  {QStringLiteral("300"), QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("50")})},
             {QDateTime(QDate(2026, 12, 3), QTime(9, 0)), with_regions({}, {})}});
    }

    // Opens the history on the keyword and clicks through to its map. It returns null when a step
    // fails, after recording a failure, so callers assert on the result before using it.
    collect::DemandMapDialog* open_map() {
        history->open_dialog(keyword);
        EXPECT_NE(dialog(), nullptr);
        if (!dialog())
            return nullptr;
        // The button acts on the selected keyword, so the click has to wait for the selection.
        EXPECT_TRUE(wait_for([this] { return dialog()->selected_keyword() == keyword; }));
        auto* open = find_control<QPushButton>(dialog(), "需求地图…");
        EXPECT_TRUE(open && open->isEnabled());
        if (!open)
            return nullptr;
        QTest::mouseClick(open, Qt::LeftButton);
        // The map is not expected as soon as the click returns; it appears once the records have
        // been read.
        EXPECT_TRUE(wait_for([this] { return dialog()->findChild<collect::DemandMapDialog*>() != nullptr; }));
        return dialog()->findChild<collect::DemandMapDialog*>();
    }

    // Nothing is clicked when the button is not found; the checks after the call then miss the
    // effect of the click.
    void click_in(QWidget* parent, const char* name) {
        if (auto* button = find_control<QPushButton>(parent, name))
            QTest::mouseClick(button, Qt::LeftButton);
    }
};

// Takes one open map through its parts in turn: the count of keywords, the data table and its
// place in the Tab order, the colours, the tooltip and the list of regions on no tile.
TEST_F(DemandMapDialogTest, TheHistoryDialogShowsTheLatestSearchWithRegionsByVolume) {
    collect::DemandMapDialog* map = open_map();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(controls_without_a_name(map), QStringList());
    EXPECT_EQ(find_control<QLabel>(map, "关键字数")->text(), QStringLiteral("汇总了 1 个关键字的需求量"));

    auto* data = find_control<QTableView>(map, "需求数据");
    EXPECT_FALSE(data->isVisible());
    click_in(map, "查看数据");
    EXPECT_TRUE(data->isVisible());
    // The table is on the Tab key's way through the dialog.
    const QWidget* tab_stop = map;
    bool reached = false;
    do {
        // The focus chain is a ring, so starting at the dialog and stopping on return to it visits
        // the widgets once and cannot run forever. Being in the ring is not enough: the table must
        // also accept focus from the Tab key.
        tab_stop = tab_stop->nextInFocusChain();
        reached = reached || (tab_stop == data && data->focusPolicy() & Qt::TabFocus);
    } while (tab_stop != map && !reached);
    EXPECT_TRUE(reached);
    const QAbstractItemModel* model = data->model();
    QList<QStringList> rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows.append({model->index(row, 0).data().toString(), model->index(row, 1).data().toString(),
                     model->index(row, 2).data().toString()});
    // Sorted by volume, not in the order stored, with the rank in the third column. 广东省 is shown
    // under its tile's name 广东, and 全国 keeps its volume of 50 but gets 不在地图上 in place of a rank.
    EXPECT_EQ(rows, QList<QStringList>({{QStringLiteral("广东"), QStringLiteral("300"), QStringLiteral("1")},
                                        {QStringLiteral("浙江"), QStringLiteral("200"), QStringLiteral("2")},
                                        {QStringLiteral("北京"), QStringLiteral("100"), QStringLiteral("3")},
                                        {QStringLiteral("全国"), QStringLiteral("50"), QStringLiteral("不在地图上")}}));
    // The tiles darken as the volume rises; the name on no tile has no colour.
    const auto colour_of = [model](int row) { return model->index(row, 0).data(Qt::DecorationRole).value<QColor>(); };
    // Row 0 has the largest volume and must be the darkest, so its lightness is the smallest: 300
    // is darker than 200, and 200 darker than 100.
    EXPECT_LT(lightness(colour_of(0)), lightness(colour_of(1)));
    EXPECT_LT(lightness(colour_of(1)), lightness(colour_of(2)));
    EXPECT_FALSE(model->index(3, 0).data(Qt::DecorationRole).isValid());

    // Hovering a tile names it with its volume and rank.
    auto* view = map->findChild<collect::DemandMapView*>();
    // tile_of() gives an index into the picture's tiles, or nothing for a name on no tile; value()
    // would throw in that case and fail the test.
    const std::size_t zhejiang = demand_map::tile_of(QStringLiteral("浙江")).value();
    const QPoint over = view->picture().tiles[zhejiang].box.center().toPoint();
    // The event is sent straight to the view, which avoids moving a real pointer and waiting for
    // the tooltip delay. The tile's box is in the view's own coordinates, so the centre needs
    // converting only for the global position.
    QHelpEvent hover(QEvent::ToolTip, over, view->mapToGlobal(over));
    QApplication::sendEvent(view, &hover);
    // The tooltip gives the full name 浙江省, although the record holds 浙江.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("浙江省\n需求量：200\n排名：第 2 名"));

    // The region without a tile is still visible to the user here, together with its volume.
    auto* unmatched = find_control<QListWidget>(map, "未在地图上的地区");
    ASSERT_EQ(unmatched->count(), 1);
    EXPECT_EQ(unmatched->item(0)->text(), QStringLiteral("全国：50"));
}

// Writes the open map to both picture formats and reads the files back, comparing their colours
// with the table's and with the picture the view draws.
TEST_F(DemandMapDialogTest, ExportsWriteTheMapAsSvgAndPng) {
    collect::DemandMapDialog* map = open_map();
    ASSERT_NE(map, nullptr);
    // A reference into the view, so it is valid only while the map's dialog exists. The pixel
    // check further down uses its geometry.
    const demand_map::MapPicture& picture = map->findChild<collect::DemandMapView*>()->picture();

    // The path is set before the click because the export takes it while handling the click.
    chosen_export_path = data_folder.filePath(QStringLiteral("map.svg"));
    click_in(map, "导出SVG…");
    ASSERT_FALSE(proposed_export_paths.empty());
    EXPECT_TRUE(proposed_export_paths.back().endsWith(QStringLiteral(".svg")))
        << proposed_export_paths.back().toStdString();
    QFile svg(chosen_export_path);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(svg.readAll());
    std::map<QString, QString> fills;
    QString region;
    QStringList texts;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The data-region attribute names a tile, and the first rect that follows holds its fill.
        // The name is cleared by std::exchange as soon as it is used, so later rects, which belong
        // to no pending tile, are passed over.
        if (xml.attributes().hasAttribute(QLatin1String("data-region")))
            region = xml.attributes().value(QLatin1String("data-region")).toString();
        else if (xml.name() == QLatin1String("rect") && !region.isEmpty())
            fills[std::exchange(region, QString())] = xml.attributes().value(QLatin1String("fill")).toString();
        else if (xml.name() == QLatin1String("text"))
            texts.append(xml.readElementText());
    }
    // A parse error ends the loop just as the end of the file does, so it is ruled out before the
    // counts are checked.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The whole map is drawn, tiles without a volume included, though this keyword has volumes for
    // three of them.
    EXPECT_EQ(fills.size(), 34u);
    const QAbstractItemModel* model = find_control<QTableView>(map, "需求数据")->model();
    // Row 0 of the table is 广东, the largest volume. QColor::name() gives the #rrggbb form, the
    // same text the SVG holds as its fill.
    EXPECT_EQ(fills[QStringLiteral("广东")], model->index(0, 0).data(Qt::DecorationRole).value<QColor>().name());
    EXPECT_TRUE(texts.contains(QStringLiteral("全国：50")));
    // The title dates the map by the search it was built from, the one of the 2nd, not by the
    // newer search of the 3rd that has no regions.
    EXPECT_TRUE(texts.contains(QStringLiteral("「地图词」的需求地图（") +
                               QDateTime(QDate(2026, 12, 2), QTime(9, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
                               QStringLiteral(" 的搜索）")));

    chosen_export_path = data_folder.filePath(QStringLiteral("map.png"));
    click_in(map, "导出PNG…");
    EXPECT_TRUE(proposed_export_paths.back().endsWith(QStringLiteral(".png")));
    const QImage image(chosen_export_path);
    ASSERT_FALSE(image.isNull());
    // The PNG has the size the view asks for, so a point of the picture is the same point in the
    // image and no scaling is needed below.
    EXPECT_EQ(image.size(), map->findChild<collect::DemandMapView*>()->sizeHint());
    const std::size_t guangdong = demand_map::tile_of(QStringLiteral("广东")).value();
    // Two pixels in from the tile's corner, inside its fill and well away from the centre.
    const QPointF corner = picture.tiles[guangdong].box.topLeft() + QPointF(2, 2);
    EXPECT_EQ(image.pixelColor(corner.toPoint()).name(), picture.tiles[guangdong].fill.name());
    EXPECT_EQ(messages, QStringList());
}

// From the results view's menu: the map of the row's keyword, which the window's search has just recorded, with
// every region and volume the window's lists show, beside the window; 历史与趋势 is not opened for it.
TEST_F(DemandMapDialogTest, TheResultsMenuShowsTheMapOfTheRowsKeyword) {
    // This record comes from a search made in the window, not from the fixture, so the expected
    // regions are read from the window's own lists and not written out here.
    search(QStringLiteral("创业"));
    use_results_menu(0, QStringLiteral("查看「创业」的需求地图"));
    // The map is looked for under the window, because from the results menu it does not belong to
    // a history dialog.
    ASSERT_TRUE(wait_for([this] { return window->findChild<collect::DemandMapDialog*>() != nullptr; }));
    EXPECT_EQ(dialog(), nullptr);
    const collect::DemandMapDialog* map = window->findChild<collect::DemandMapDialog*>();
    EXPECT_TRUE(map->windowTitle().startsWith(QStringLiteral("「创业」的需求地图（")))
        << map->windowTitle().toStdString();
    EXPECT_EQ(map->demand().keywords, 1);
    // The two lists run in parallel: entry i of the second is the volume of region i of the first.
    const QStringList regions = entries("列表框3");
    const QStringList volumes = entries("列表框4");
    ASSERT_FALSE(regions.isEmpty());
    ASSERT_EQ(regions.size(), volumes.size());
    const QAbstractItemModel* model = find_control<QTableView>(map, "需求数据")->model();
    // Keyed by region name, since the table is sorted by volume and the window's lists need not
    // be.
    std::map<QString, QString> shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown[model->index(row, 0).data().toString()] = model->index(row, 1).data().toString();
    // Equal sizes also show that no two regions of the list were merged into one row.
    ASSERT_EQ(shown.size(), std::size_t(regions.size()));
    for (qsizetype i = 0; i < regions.size(); ++i) {
        // The table shows a tile's own name where there is one and the recorded name otherwise, so
        // the window's names are translated the same way before they are looked up.
        const std::optional<std::size_t> tile = demand_map::tile_of(regions[i]);
        const QString name = tile ? demand_map::province_tiles()[*tile].name : regions[i];
        EXPECT_EQ(shown[name], volumes[i]) << regions[i].toStdString();
    }
}

// Asks for the map through history->open_demand_map() with no history dialog open. The answer is a
// message alone: neither a map nor a history dialog may appear.
TEST_F(DemandMapDialogTest, TheResultsMenuSaysSoOfAKeywordWithoutRegions) {
    search::Findings record =
        found(QStringLiteral("无地区"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("没有商机"));
    // Cleared explicitly, so that the test does not depend on what found() fills in.
    record.regions.clear();
    record.volumes.clear();
    store_searches(history_path, {{QDateTime(QDate(2026, 12, 4), QTime(9, 0)), record}});
    history->open_demand_map(QStringLiteral("无地区"));
    // The message is the sign that the request has finished. Checking for a missing map before it
    // would prove nothing, as the map could still be on its way.
    ASSERT_TRUE(wait_for([this] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages.back(), QStringLiteral("「无地区」没有带需求地区的记录。"));
    EXPECT_EQ(window->findChild<collect::DemandMapDialog*>(), nullptr);
    EXPECT_EQ(dialog(), nullptr);
}

// The same keyword asked for with the button in the history dialog. The message must be the same,
// and no map may appear under that dialog.
TEST_F(DemandMapDialogTest, AKeywordWithoutRegionsSaysSo) {
    search::Findings record =
        found(QStringLiteral("无地区"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("没有商机"));
    record.regions.clear();
    record.volumes.clear();
    store_searches(history_path, {{QDateTime(QDate(2026, 12, 4), QTime(9, 0)), record}});
    history->open_dialog(QStringLiteral("无地区"));
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(wait_for([this] { return dialog()->selected_keyword() == QStringLiteral("无地区"); }));
    click_in(dialog(), "需求地图…");
    ASSERT_TRUE(wait_for([this] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages.back(), QStringLiteral("「无地区」没有带需求地区的记录。"));
    EXPECT_EQ(dialog()->findChild<collect::DemandMapDialog*>(), nullptr);
}

// Keywords taken together in 历史与趋势: 地图词 (广东省 300 in its latest search with regions) beside 地图项目 and
// 地图加盟, each with regions of their own.
class SummedDemandMapTest : public DemandMapDialogTest {
protected:
    // The base constructor has already stored the three searches of 地图词. 地图项目 shares 广东 with it,
    // which gives a region to add up, and 地图加盟 shares 北京, with a volume of 9 that would show in a
    // total it does not belong to.
    SummedDemandMapTest() {
        search::Findings project =
            found(QStringLiteral("地图项目"), QStringLiteral("50"), QStringLiteral("5"), QStringLiteral("没有商机"));
        project.regions = {QStringLiteral("广东"), QStringLiteral("新疆")};
        project.volumes = {QStringLiteral("40"), QStringLiteral("7")};
        search::Findings franchise =
            found(QStringLiteral("地图加盟"), QStringLiteral("80"), QStringLiteral("8"), QStringLiteral("没有商机"));
        franchise.regions = {QStringLiteral("北京")};
        franchise.volumes = {QStringLiteral("9")};
        store_searches(history_path, {{QDateTime(QDate(2026, 12, 4), QTime(9, 0)), project},
                                      {QDateTime(QDate(2026, 12, 4), QTime(9, 5)), franchise}});
    }

    // Looked up anew on each call, so it can be used once the history dialog is open and holds no
    // pointer from before.
    QTableView* keyword_list() const { return find_control<QTableView>(dialog(), "关键字列表"); }

    // Adds the keyword's row to the selection, or removes it if already selected. The parameter
    // hides the file's constant of the same name, so the comparison is with the argument. A
    // keyword not in the list leaves the selection as it was, which the callers' later checks
    // show.
    void control_click(const QString& keyword) {
        QTableView* list = keyword_list();
        const QAbstractItemModel* model = list->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, history::KeywordsModel::keyword_column).data().toString() == keyword)
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  list->visualRect(model->index(row, 0)).center());
    }

    // The volume the map's table shows for `region`.
    static QString volume_of(const collect::DemandMapDialog* map, const QString& region) {
        // A region the table does not list gives a null string, which is how a test checks that a
        // region is absent.
        const QAbstractItemModel* model = find_control<QTableView>(map, "需求数据")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == region)
                return model->index(row, 1).data().toString();
        return {};
    }
};

// Several keywords selected (Ctrl and a click): 需求地图… sums their latest searches with regions.
TEST_F(SummedDemandMapTest, SelectedKeywordsAreSummed) {
    history->open_dialog(keyword);
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(wait_for([this] { return dialog()->selected_keyword() == keyword; }));
    control_click(QStringLiteral("地图项目"));
    // Confirms that the Ctrl click joined the second keyword to the first before the map is asked
    // for.
    ASSERT_EQ(dialog()->selected_keywords().size(), 2);
    click_in(dialog(), "需求地图…");
    ASSERT_TRUE(wait_for([this] { return dialog()->findChild<collect::DemandMapDialog*>() != nullptr; }));
    const collect::DemandMapDialog* map = dialog()->findChild<collect::DemandMapDialog*>();
    EXPECT_EQ(map->demand().keywords, 2);
    EXPECT_EQ(map->windowTitle(), QStringLiteral("选中的 2 个关键字的需求地图"));
    // 300 from 地图词 and 40 from 地图项目.
    EXPECT_EQ(volume_of(map, QStringLiteral("广东")), QStringLiteral("340"));
    // The 7 is from 地图项目 alone. The 999 that 地图词 has for 新疆 is in an older search; adding it would
    // give 1006.
    EXPECT_EQ(volume_of(map, QStringLiteral("新疆")), QStringLiteral("7"));
    // The 100 of 地图词 alone: 地图加盟 is not selected, and its 9 would make 109.
    EXPECT_EQ(volume_of(map, QStringLiteral("北京")), QStringLiteral("100"));
}

// A root chosen in 词根与分组 filters the list; 需求地图… then sums the keywords the list shows.
TEST_F(SummedDemandMapTest, TheKeywordsOfAChosenRootAreSummed) {
    // The lexicons are looked for from the program's own folder, and the book keeps the user's
    // word lists where the history says.
    roots::WordBook book(roots::lexicon_folder(QCoreApplication::applicationDirPath().toStdString()),
                         history->word_list_keeping());
    // Handed over before the dialog opens, so that the roots panel has a book to cut the keywords
    // with.
    history->use_word_book(book);
    history->open_dialog(keyword);
    ASSERT_NE(dialog(), nullptr);
    auto* panel = dialog()->findChild<collect::RootsPanel*>();
    ASSERT_NE(panel, nullptr);
    // The tabs are picked by their accessible name, and the roots panel is brought to the front as
    // a user would do before choosing a root.
    for (QTabWidget* tabs : dialog()->findChildren<QTabWidget*>())
        if (tabs->accessibleName() == QStringLiteral("趋势与词根"))
            tabs->setCurrentWidget(panel);
    // Loading runs apart from the test, and ready() tells whether it succeeded, so both are needed
    // before roots are expected.
    book.wait_until_loaded();
    ASSERT_TRUE(book.ready());
    // All three keywords are listed before the filter is applied; the later count of one then
    // shows that the root did the filtering.
    ASSERT_TRUE(wait_for([this] { return keyword_list()->model()->rowCount() == 3; }));
    // 加盟 a word of the user's own, so that 地图加盟 is cut into 地图 and 加盟 whatever the lexicons hold.
    book.set_lists({{}, {QStringLiteral("加盟")}, {}});
    // The keywords are cut again after the list changes, so the root can be chosen only once it
    // has appeared among the first ten. A failure prints the roots found instead.
    ASSERT_TRUE(wait_for([panel] { return panel->top_roots(10).contains(QStringLiteral("加盟")); }))
        << panel->top_roots(10).join(u' ').toStdString();
    panel->choose_roots({QStringLiteral("加盟")});
    // 地图加盟 is the one keyword containing the root. The map sums what the list shows, so it must
    // not be asked for before the filter has taken effect.
    ASSERT_TRUE(wait_for([this] { return keyword_list()->model()->rowCount() == 1; }));
    click_in(dialog(), "需求地图…");
    ASSERT_TRUE(wait_for([this] { return dialog()->findChild<collect::DemandMapDialog*>() != nullptr; }));
    const collect::DemandMapDialog* map = dialog()->findChild<collect::DemandMapDialog*>();
    // The selection does not decide here: the dialog was opened on 地图词, yet the map counts the one
    // keyword left in the list, and its title speaks of the chosen root.
    EXPECT_EQ(map->demand().keywords, 1);
    EXPECT_EQ(map->windowTitle(), QStringLiteral("所选词根的 1 个关键字的需求地图"));
    EXPECT_EQ(volume_of(map, QStringLiteral("北京")), QStringLiteral("9"));
    // 广东 belongs to the two keywords filtered out, so the table has no row for it.
    EXPECT_EQ(volume_of(map, QStringLiteral("广东")), QString());
}

// 导出报告… with several keywords selected: one section of their latest searches, their regions summed on its map.
TEST_F(SummedDemandMapTest, TheReportOfSelectedKeywordsHoldsEachAndTheirSum) {
    // The two keywords are selected as for the summed map, and the third is left out so that its
    // absence from the report can be checked.
    history->open_dialog(keyword);
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(wait_for([this] { return dialog()->selected_keyword() == keyword; }));
    control_click(QStringLiteral("地图项目"));
    chosen_export_path = data_folder.filePath(QStringLiteral("报告.html"));
    click_in(dialog(), "导出报告…");
    // The report is not written within the click, so the test waits for the file to appear.
    ASSERT_TRUE(wait_for([this] { return QFile::exists(chosen_export_path); }));
    QFile file(chosen_export_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Parsed as XML, which requires the report to be well formed.
    QXmlStreamReader html(file.readAll());
    QStringList headings, cells, regions;
    while (!html.atEnd()) {
        if (html.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Looks at the start tag alone and does not read the element, so the reader goes on into
        // the tile's children.
        if (html.name() == u"g" && html.attributes().hasAttribute(QLatin1String("data-region")))
            regions << html.attributes().value(QLatin1String("data-region")).toString();
        // readElementText() consumes the element up to its end tag, so these branches exclude each
        // other for one start tag. Child elements are included so that markup inside a heading or
        // cell is not taken as an error.
        if (html.name() == u"h1" || html.name() == u"h2")
            headings << html.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (html.name() == u"td")
            cells << html.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    // An error would have cut the lists short, and the check below for an absent keyword could
    // then pass wrongly.
    ASSERT_FALSE(html.hasError()) << html.errorString().toStdString();
    EXPECT_TRUE(headings.contains(QStringLiteral("选中的 2 个关键字"))) << headings.join(u'|').toStdString();
    EXPECT_TRUE(cells.contains(keyword) && cells.contains(QStringLiteral("地图项目")))
        << cells.join(u'|').toStdString();
    EXPECT_FALSE(cells.contains(QStringLiteral("地图加盟")));
    // 广东 summed: 300 of 地图词's latest search with regions and 40 of 地图项目's.
    EXPECT_TRUE(cells.contains(QStringLiteral("340"))) << cells.join(u'|').toStdString();
    // The map itself is in the report, not just the table of its figures.
    EXPECT_TRUE(regions.contains(QStringLiteral("广东")));
    EXPECT_EQ(messages, QStringList());
}

} // namespace
