/*
 * Exports a keyword's report from the history dialog and reads the written file back with an XML
 * parser. The fixture stores two searches, then export_report opens the dialog, waits for the
 * keyword to be selected and clicks the button. The tests set chosen_export_path beforehand, as it
 * is the answer to the question where to save, and then look at the file or at the messages.
 */
#include "history_fixture.h"

#include "report/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

const QString keyword = QStringLiteral("报告词");

// The texts of the report's elements named `name`, read as a parser reads the file.
QStringList texts_of(const QString& path, const QString& name) {
    QFile file(path);
    // A file that cannot be opened gives a text of its own, so it is not mistaken for a report
    // without such elements.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("（无法打开）")};
    QXmlStreamReader xml(file.readAll());
    QStringList texts;
    // readElementText moves on to the end of the element, so one of the same name nested inside
    // gives no entry of its own; its text is part of the outer one.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name)
            texts.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
    // A parse error is added as the last text, which makes a comparison with the full list fail.
    if (xml.hasError())
        texts.append(xml.errorString());
    return texts;
}

// The keyword's searches: an older one with regions, and the latest, whose figures the report shows, without.
class ReportExportTest : public HistoryTest {
protected:
    ReportExportTest() {
        search::Findings older =
            found(keyword, QStringLiteral("900"), QStringLiteral("90"), QStringLiteral("没有商机"));
        older.regions = {QStringLiteral("广东省"), QStringLiteral("北京")};
        older.volumes = {QStringLiteral("300"), QStringLiteral("100")};
        search::Findings latest =
            found(keyword, QStringLiteral("1200"), QStringLiteral("700"), QStringLiteral("蕴含商机"));
        latest.opportunity = true;
        // With no regions here, the map has to come from the older search.
        latest.regions.clear();
        latest.volumes.clear();
        store_searches(history_path, {{QDateTime(QDate(2026, 12, 2), QTime(9, 0)), older},
                                      {QDateTime(QDate(2026, 12, 3), QTime(9, 0)), latest}});
    }

    // A failed ASSERT leaves only this helper, not the test that called it.
    void export_report() {
        history->open_dialog(keyword);
        ASSERT_NE(dialog(), nullptr);
        ASSERT_TRUE(wait_for([this] { return dialog()->selected_keyword() == keyword; }));
        auto* button = find_control<QPushButton>(dialog(), "导出报告…");
        ASSERT_TRUE(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

TEST_F(ReportExportTest, TheHistoryDialogWritesTheReportOfTheKeywordsLatestSearch) {
    chosen_export_path = data_folder.filePath(QStringLiteral("报告.html"));
    export_report();
    ASSERT_FALSE(proposed_export_paths.empty());
    EXPECT_TRUE(QFileInfo(proposed_export_paths.back()).fileName().startsWith(keyword + QStringLiteral("_报告_")));
    EXPECT_TRUE(proposed_export_paths.back().endsWith(QStringLiteral(".html")));
    ASSERT_TRUE(wait_for([this] { return QFileInfo::exists(chosen_export_path); }));
    EXPECT_EQ(texts_of(chosen_export_path, QStringLiteral("h1")), QStringList{QStringLiteral("关键字「报告词」")});
    // Cells come in file order: 0 to 2 are the latest search's figures, and from 3 the regions
    // begin, where the stored 广东省 reads 广东 beside its volume of 300.
    const QStringList cells = texts_of(chosen_export_path, QStringLiteral("td"));
    EXPECT_EQ(cells.mid(0, 3),
              QStringList({QStringLiteral("1200"), QStringLiteral("700"), QStringLiteral("蕴含商机")}));
    // The map is of the latest search that found regions, and says so.
    EXPECT_EQ(cells.mid(3, 3), QStringList({QStringLiteral("广东"), QStringLiteral("300"), QStringLiteral("1")}));
    const QStringList notes = texts_of(chosen_export_path, QStringLiteral("p"));
    EXPECT_TRUE(notes.filter(QStringLiteral("最近一次搜索没有需求地区：以下是 2026-12-02 09:00:00")).size() == 1)
        << notes.join(u'|').toStdString();
    EXPECT_TRUE(texts_of(chosen_export_path, QStringLiteral("dd")).contains(report::history_file_text(history_path)));
    EXPECT_EQ(messages, QStringList());
}

TEST_F(ReportExportTest, AReportThatCannotBeWrittenSaysSo) {
    // The folder in this path is never created, so the write must fail.
    chosen_export_path = data_folder.filePath(QStringLiteral("没有这个文件夹/报告.html"));
    export_report();
    ASSERT_TRUE(wait_for([this] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{QStringLiteral("无法保存文件“") + QDir::toNativeSeparators(chosen_export_path) +
                                    QStringLiteral("”：文件夹不存在。")});

    // Cancelled: nothing is written, nothing said.
    messages.clear();
    // An empty path stands for a cancelled choice. The dialog is still open from export_report, so
    // its button is clicked directly.
    chosen_export_path.clear();
    QTest::mouseClick(find_control<QPushButton>(dialog(), "导出报告…"), Qt::LeftButton);
    EXPECT_EQ(messages, QStringList());
}

} // namespace
