/*
 * Drives the comparison dialog as a user would, from keywords selected in the history dialog to
 * series, a day-by-day table and exported files, and compares what is shown with a small fixed
 * history. The fixture's constructor stores that history before a dialog opens, and most tests
 * then go through open_comparison(), which returns once the chart holds days. From there a test
 * changes the typed text, measure, range or export path and reads the result back through the
 * dialog's accessors or through table(). The inherited members history, chosen_export_path,
 * proposed_export_paths and messages carry state between the dialogs and the checks.
 */
#include "history_fixture.h"

#include "history/comparison_chart.h"
#include "history/comparison_dialog.h"
#include "history/keywords_model.h"
#include "history/trend_chart.h"
#include "workbook_reading.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QXmlStreamReader>

namespace {

// The sources hold Chinese text as UTF-8 literals, so the bytes are decoded explicitly here and do
// not depend on a locale.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A day of December 2026 at nine o'clock. The table dates a search to the day before it, so
// morning(2) appears in the row 2026-12-01.
QDateTime morning(int day) {
    return QDateTime(QDate(2026, 12, day), QTime(9, 0));
}

// 创业 searched on the 2nd, 3rd and 5th of December, 加盟 on the 2nd to the 4th, 连锁 on the 2nd and 4th: each
// search counts the day before.
class ComparisonDialogTest : public HistoryTest {
protected:
    // The gaps are deliberate: 创业 has no search on the 4th and 加盟 none on the 5th, so each has a
    // day without a record inside the compared range, and 连锁 lacks the 3rd, which the summing test
    // relies on. A changed figure here changes the expected tables below.
    ComparisonDialogTest() {
        store_searches(history_path, {{morning(2), found(text("创业"), "100", "10", text("没有商机"))},
                                      {morning(3), found(text("创业"), "200", "20", text("没有商机"))},
                                      {morning(5), found(text("创业"), "400", "40", text("蕴含商机"))},
                                      {morning(2), found(text("加盟"), "30", "3", text("没有商机"))},
                                      {morning(3), found(text("加盟"), "50", "5", text("没有商机"))},
                                      {morning(4), found(text("加盟"), "60", "6", text("没有商机"))},
                                      {morning(2), found(text("连锁"), "10", "1", text("没有商机"))},
                                      {morning(4), found(text("连锁"), "40", "4", text("没有商机"))}});
    }

    // The history dialog open on 创业 with 加盟 selected beside it (Ctrl and a click), and 趋势对比… clicked.
    history::ComparisonDialog* open_comparison() {
        // The checks in this helper are EXPECT_ rather than ASSERT_, because a fatal assertion
        // returns without a value and cannot stand in a function that returns a pointer. Callers
        // therefore check the result for null themselves before using it.
        history->open_dialog(text("创业"));
        EXPECT_NE(dialog(), nullptr);
        if (!dialog())
            return nullptr;
        // The Ctrl click below adds to the selection, so 创业 has to be selected first; otherwise
        // the pair would not be complete.
        EXPECT_TRUE(wait_for([this] { return dialog()->selected_keyword() == text("创业"); }));
        auto* list = find_control<QTableView>(dialog(), "关键字列表");
        const auto* model = list->model();
        // Rows are looked up by their keyword, so the helper does not depend on how the list is
        // sorted. The click goes to the viewport because visualRect() gives viewport coordinates.
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, history::KeywordsModel::keyword_column).data().toString() == text("加盟"))
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  list->visualRect(model->index(row, 0)).center());
        // Also catches a 加盟 row that was not found: no click would have happened, and one keyword
        // would still be selected.
        EXPECT_EQ(dialog()->selected_keywords().size(), 2);
        QTest::mouseClick(find_control<QPushButton>(dialog(), "趋势对比…"), Qt::LeftButton);
        history::ComparisonDialog* comparison = dialog()->findChild<history::ComparisonDialog*>();
        EXPECT_NE(comparison, nullptr);
        if (comparison) {
            // A day count above zero is the sign that the records have reached the chart. Without
            // this wait a test could read a table that is still empty.
            EXPECT_TRUE(wait_for([comparison] { return comparison->chart().comparison().day_count() > 0; }));
        }
        return comparison;
    }

    // The data table as text, with the header as row 0, so at(1) is the first day of the range. It
    // reads the model and not the view, which lets it work while the table is hidden.
    static QList<QStringList> table(const history::ComparisonDialog* comparison) {
        const QAbstractItemModel* model = find_control<QTableView>(comparison, "对比数据")->model();
        QList<QStringList> rows;
        QStringList header;
        for (int column = 0; column < model->columnCount(); ++column)
            header << model->headerData(column, Qt::Horizontal).toString();
        rows << header;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            rows << cells;
        }
        return rows;
    }

    // Setting the text alone does not count as the user finishing an entry; the Return key is what
    // submits it. The new series may arrive later, so callers wait for them.
    void type_comparison(history::ComparisonDialog* comparison, const char* typed) {
        auto* field = find_control<QLineEdit>(comparison, "对比");
        field->setText(text(typed));
        QTest::keyClick(field, Qt::Key_Return);
    }
};

// Ctrl and a click add a keyword to the selection and show its trend; a click alone keeps one keyword selected,
// as the list always did.
TEST_F(ComparisonDialogTest, TheListTakesSeveralKeywordsAndTheTrendFollowsTheRowClicked) {
    // This test stays in the history dialog and opens it directly, since open_comparison() would
    // already have selected a second keyword.
    history->open_dialog(text("创业"));
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(wait_for([this] { return dialog()->selected_keyword() == text("创业"); }));
    auto* list = find_control<QTableView>(dialog(), "关键字列表");
    // Gives the point to click for a keyword's row. A keyword not in the list gives (-1, -1),
    // outside the viewport, so the click lands on no row; a default QPoint() would not do, as
    // QTest takes it to mean the widget's centre.
    const auto row_of = [list](const char* keyword) {
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, history::KeywordsModel::keyword_column).data().toString() == text(keyword))
                return list->visualRect(list->model()->index(row, 0)).center();
        return QPoint(-1, -1);
    };
    const auto* chart = dialog()->findChild<history::TrendChart*>(QStringLiteral("趋势图"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, row_of("连锁"));
    // Two notions are checked side by side: the keywords selected, and the one whose trend is
    // shown, which is the row clicked last.
    EXPECT_EQ(dialog()->selected_keywords(), (QStringList{text("创业"), text("连锁")}));
    EXPECT_EQ(dialog()->selected_keyword(), text("连锁"));
    EXPECT_TRUE(wait_for([chart] { return chart->title() == text("「连锁」的趋势"); }));
    // A second Ctrl click on the same row takes 连锁 out again, and the trend's keyword falls back
    // to 创业, the one still selected.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, row_of("连锁"));
    EXPECT_EQ(dialog()->selected_keywords(), QStringList{text("创业")});
    EXPECT_EQ(dialog()->selected_keyword(), text("创业"));
    // Without Ctrl the click replaces the selection, so 创业 is dropped and not joined by 加盟.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row_of("加盟"));
    EXPECT_EQ(dialog()->selected_keywords(), QStringList{text("加盟")});
    EXPECT_TRUE(wait_for([chart] { return chart->title() == text("「加盟」的趋势"); }));
}

// Covers the path from selection to table: the selected names fill the 对比 field, joined by a comma
// and a space, and become the table's columns in that order. The table starts hidden and takes the
// keyboard focus when the button shows it.
TEST_F(ComparisonDialogTest, TheKeywordsSelectedInTheHistoryAreComparedDayByDay) {
    history::ComparisonDialog* comparison = open_comparison();
    ASSERT_NE(comparison, nullptr);
    EXPECT_EQ(controls_without_a_name(comparison), QStringList());
    // Found by its class, as a test, a picture or another dialog finds it.
    EXPECT_EQ(comparison->findChild<history::ComparisonChart*>(), &comparison->chart());
    EXPECT_EQ(find_control<QLineEdit>(comparison, "对比")->text(), text("创业, 加盟"));
    auto* data = find_control<QTableView>(comparison, "对比数据");
    EXPECT_FALSE(data->isVisible());
    QTest::mouseClick(find_control<QPushButton>(comparison, "查看数据"), Qt::LeftButton);
    EXPECT_TRUE(data->isVisible());
    EXPECT_TRUE(data->hasFocus() || QApplication::focusWidget() == data);
    // The rows run over the days from the first record to the last of both keywords. On 2026-12-03
    // 加盟 has 60 from its search on the 4th, while 创业 has no search that day and reads 无记录 rather
    // than 0.
    EXPECT_EQ(table(comparison), (QList<QStringList>{{text("日期"), text("创业"), text("加盟")},
                                                     {"2026-12-01", "100", "30"},
                                                     {"2026-12-02", "200", "50"},
                                                     {"2026-12-03", text("无记录"), "60"},
                                                     {"2026-12-04", "400", text("无记录")}}));
}

TEST_F(ComparisonDialogTest, TypedSynonymsAreSummedAndTheMeasureAndRangeChosen) {
    history::ComparisonDialog* comparison = open_comparison();
    ASSERT_NE(comparison, nullptr);
    // The text mixes a full-width comma, an ASCII comma and a space after it; both commas separate
    // series, and the plus sign joins keywords into one. That gives three series, the last of
    // which has no records.
    type_comparison(comparison, "创业，加盟+连锁, 没有的词");
    ASSERT_TRUE(wait_for([comparison] { return comparison->chart().comparison().series.size() == 3; }));
    // A sum needs a record of both its keywords. On 2026-12-01 it is 30 + 10 = 40 and on
    // 2026-12-03 it is 60 + 40 = 100, but on 2026-12-02 加盟 has 50 and 连锁 nothing, so the cell
    // reads 无记录 instead of a misleading 50.
    EXPECT_EQ(table(comparison), (QList<QStringList>{{text("日期"), text("创业"), text("加盟+连锁"), text("没有的词")},
                                                     {"2026-12-01", "100", "40", text("无记录")},
                                                     {"2026-12-02", "200", text("无记录"), text("无记录")},
                                                     {"2026-12-03", text("无记录"), "100", text("无记录")},
                                                     {"2026-12-04", "400", text("无记录"), text("无记录")}}));
    EXPECT_TRUE(comparison->status().contains(text("历史记录中没有：没有的词"))) << comparison->status().toStdString();

    // Choices are made by index, so the order of entries in both boxes matters to this test. The
    // results are read without waiting: the dialog must have redrawn by the time setCurrentIndex()
    // returns.
    find_control<QComboBox>(comparison, "指标")->setCurrentIndex(2);
    find_control<QComboBox>(comparison, "范围")->setCurrentIndex(0); // 7 天, ending on the 4th
    EXPECT_EQ(comparison->options().measure, trends::Measure::share);
    // Seven days counting the 4th of December itself, so the first is the 28th of November, before
    // the earliest record.
    EXPECT_EQ(comparison->chart().comparison().first, QDate(2026, 11, 28));
    // Row 0 is the header and rows 1 to 3 are the 28th to the 30th of November, which makes row 4
    // the 1st of December. The shares are percentages: 10 of 100 for 创业, and (3 + 1) of (30 + 10)
    // for the sum, taken from the summed figures.
    EXPECT_EQ(table(comparison).at(4), (QStringList{"2026-12-01", "10.00", "10.00", text("无记录")}));
    find_control<QComboBox>(comparison, "范围")->setCurrentIndex(5); // two dates, from the range shown
    find_control<QDateEdit>(comparison, "开始日期")->setDate(QDate(2026, 12, 3));
    EXPECT_EQ(comparison->chart().comparison().first, QDate(2026, 12, 3));
    // The end date was not touched; it keeps the 4th from the seven-day range shown before.
    EXPECT_EQ(comparison->chart().comparison().last, QDate(2026, 12, 4));
}

TEST_F(ComparisonDialogTest, TheWatchListIsComparedAtOneClick) {
    {
        // The store lives in its own block so that it is gone before the dialogs read the same
        // history file.
        history::Store store(history_path);
        ASSERT_TRUE(store.open());
        ASSERT_TRUE(store.watch(text("连锁"), QDateTime::currentDateTimeUtc()));
        ASSERT_TRUE(store.watch(text("创业"), QDateTime::currentDateTimeUtc()));
    }
    history::ComparisonDialog* comparison = open_comparison();
    ASSERT_NE(comparison, nullptr);
    QTest::mouseClick(find_control<QPushButton>(comparison, "对比关注的关键字"), Qt::LeftButton);
    ASSERT_TRUE(wait_for([comparison] {
        // Waiting for two series would not be enough, because the comparison already open has two,
        // 创业 and 加盟. The field's text and the first series' name tell the new comparison from the
        // old one; 连锁 comes first, as it was watched first.
        return find_control<QLineEdit>(comparison, "对比")->text() == text("连锁, 创业") &&
               comparison->chart().comparison().series.size() == 2 &&
               comparison->chart().comparison().series[0].name == text("连锁");
    }));
}

// A keyword holding what separates series in 对比 is still one keyword when chosen in the list.
TEST_F(ComparisonDialogTest, AKeywordHoldingACommaIsComparedAsItIs) {
    // Adds to the records the constructor stored; the others remain in the history.
    store_searches(history_path, {{morning(2), found(text("奶茶,咖啡"), "70", "7", text("没有商机"))}});
    history->open_dialog(text("奶茶,咖啡"));
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(wait_for([this] { return dialog()->selected_keyword() == text("奶茶,咖啡"); }));
    // The list of keywords is handed over directly, with no click and no typed text, so the comma
    // inside the keyword is not parsed as a separator.
    dialog()->open_comparison(dialog()->selected_keywords());
    const history::ComparisonDialog* comparison = dialog()->findChild<history::ComparisonDialog*>();
    ASSERT_NE(comparison, nullptr);
    ASSERT_TRUE(wait_for([comparison] { return comparison->chart().comparison().day_count() > 0; }));
    // Split at the comma there would be two series, 奶茶 and 咖啡, neither with a record.
    ASSERT_EQ(comparison->chart().comparison().series.size(), 1u);
    EXPECT_EQ(comparison->chart().comparison().series[0].keywords, QStringList{text("奶茶,咖啡")});
    EXPECT_EQ(table(comparison).at(1), (QStringList{"2026-12-01", "70"}));
}

TEST_F(ComparisonDialogTest, ExportsWriteTheChartAndItsTable) {
    history::ComparisonDialog* comparison = open_comparison();
    ASSERT_NE(comparison, nullptr);
    // Runs one export and returns the path written to. The path has to be set before the click,
    // since the export takes it during the click. The proposed file name is checked by its
    // extension, the part after the last dot, such as svg.
    const auto export_to = [&](const char* name, const char* button) {
        chosen_export_path = data_folder.filePath(QString::fromUtf8(name));
        QTest::mouseClick(find_control<QPushButton>(comparison, button), Qt::LeftButton);
        EXPECT_TRUE(proposed_export_paths.back().endsWith(chosen_export_path.section(u'.', -1)))
            << proposed_export_paths.back().toStdString();
        return chosen_export_path;
    };

    QFile svg(export_to("comparison.svg", "导出SVG…"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(svg.readAll());
    QStringList series;
    // Collects the names of the drawn series in document order, so the comparison below checks
    // their order as well as their presence.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.attributes().value(QLatin1String("class")) == u"series")
            series << xml.attributes().value(QLatin1String("data-series")).toString();
    // The loop also ends at malformed XML, so the error is checked before the collected names are
    // trusted to be complete.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(series, (QStringList{text("创业"), text("加盟")}));

    const QImage png(export_to("comparison.png", "导出PNG…"));
    ASSERT_FALSE(png.isNull());
    // The picture is written at twice the chart's width and height on screen.
    EXPECT_EQ(png.size(), comparison->chart().size() * 2);

    QFile csv(export_to("comparison.csv", "导出CSV…"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(written.contains(text("日期,创业,加盟"))) << written.toStdString();
    // A day without a record is an empty field in the CSV, not the words 无记录 the table shows, so
    // the columns stay numeric.
    EXPECT_TRUE(written.contains(QStringLiteral("2026-12-03,,60"))) << written.toStdString();

    const QJsonObject workbook = read_workbook(export_to("comparison.xlsx", "导出工作簿…"));
    ASSERT_FALSE(workbook.contains(QStringLiteral("error")))
        << workbook[QStringLiteral("error")].toString().toStdString();
    const QJsonArray rows = workbook[QStringLiteral("rows")].toArray();
    // The header and four days.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].toArray()[2].toString(), text("加盟"));
    EXPECT_EQ(rows[1].toArray()[1].toDouble(), 100);
    EXPECT_EQ(messages, QStringList());
}

// 导出报告… writes the chart as drawn and its table into one HTML file, on the reader, with the choices it shows.
TEST_F(ComparisonDialogTest, TheReportHoldsTheChartItsTableAndTheChoices) {
    history::ComparisonDialog* comparison = open_comparison();
    ASSERT_NE(comparison, nullptr);
    chosen_export_path = data_folder.filePath(QStringLiteral("comparison.html"));
    QTest::mouseClick(find_control<QPushButton>(comparison, "导出报告…"), Qt::LeftButton);
    EXPECT_TRUE(proposed_export_paths.back().endsWith(QStringLiteral(".html")))
        << proposed_export_paths.back().toStdString();
    // The file is written away from the click, so its appearance is waited for before it is
    // opened.
    ASSERT_TRUE(wait_for([this] { return QFile::exists(chosen_export_path); }));
    QFile file(chosen_export_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // The HTML is read as XML, so the report has to be well formed: an unclosed tag would end the
    // loop early and show as an error below.
    QXmlStreamReader xml(html);
    int series_lines = 0;
    QStringList cells;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"g" && xml.attributes().value(QLatin1String("class")) == u"series")
            ++series_lines;
        // Reading an element's text moves the reader past its end tag. Child elements are included
        // because markup inside a cell would otherwise be an error.
        if (xml.name() == u"td" || xml.name() == u"th")
            cells << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(series_lines, 2);
    for (const QString& cell : {text("创业"), text("加盟"), QStringLiteral("2026-12-03"), QStringLiteral("60"),
                                text("昨日查询数量"), text("历史与趋势：趋势对比")})
        EXPECT_TRUE(cells.contains(cell) || html.contains(cell)) << cell.toStdString();
    // The path may be written with the platform's separators or with forward slashes; either is
    // accepted.
    EXPECT_TRUE(html.contains(QDir::toNativeSeparators(history_path)) || html.contains(history_path));
    EXPECT_EQ(messages, QStringList());
}

} // namespace
