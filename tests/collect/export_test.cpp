/*
 * Exports the tables and lists of a search window through their context menus and checks the CSV
 * and xlsx files that come out. A window test first runs searches, sets the path that the file
 * chooser will answer, triggers the menu action on a row, and then reads back the file and the
 * recorded messages. That path stays set between exports, so a second export in the same test
 * lands on the first one's file. The XlsxFileTest cases need no window: they pass a table, header
 * row first, straight to the workbook writer and read the result with a separate reader.
 */
#include "collect/xlsx_file.h"
#include "collect_fixture.h"
#include "workbook_reading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Root writes into a read-only folder. For its lifetime this thread (QSaveFile writes on the calling thread)
// lacks the capabilities that allow it, so root meets the folder's permissions as any user would.
class WithoutPermissionOverrides {
public:
    // Only the effective set is reduced. The permitted set keeps the three bits, which is what
    // lets the destructor raise them again. If capget fails, changed_ stays false and nothing is
    // altered or restored.
    WithoutPermissionOverrides() {
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        // A copy is reduced so that saved_ still holds the original sets for the destructor. The
        // three capabilities are numbered 1, 2 and 3, so all of them lie in the first 32-bit
        // element.
        __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3];
        std::copy(std::begin(saved_), std::end(saved_), std::begin(reduced));
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        changed_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    // Has to run on the thread that built the object, because the header names the calling thread.
    ~WithoutPermissionOverrides() {
        if (changed_)
            syscall(SYS_capset, &header_, saved_);
    }

private:
    // Pid 0 means the calling thread. Version 3 of the interface splits each 64-bit set over two
    // 32-bit elements, hence the array below.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3]{};
    bool changed_ = false;
};

// Starts from the searched window of CollectTest and adds a temporary folder. The folder is a
// member, so it exists before the constructor body builds a path in it.
class ExportTest : public CollectTest {
protected:
    ExportTest() {
        window->show();
        chosen_export_path = folder.filePath(QStringLiteral("导出.csv"));
    }

    // Right-clicks the centre of the row's first cell. visualRect answers in viewport coordinates,
    // so the menu is opened on the viewport and not on the view. The row must exist, as an invalid
    // index has no rectangle to click in.
    void export_from(const char* view_name, int row = 0, const QString& action = QStringLiteral("导出为CSV文件…")) {
        auto* view = control<QAbstractItemView>(view_name);
        const QPoint position = view->visualRect(view->model()->index(row, 0)).center();
        use_context_menu(view->viewport(), position, action);
    }

    QTemporaryDir folder;
};

// The keywords and counts hold a leading equals sign or minus, a comma and double quotes, so the
// stored bytes also fix how such text is written to CSV.
TEST_F(ExportTest, EachViewWritesItsFixtureBytes) {
    click("按钮1");
    type_keyword(QStringLiteral("=SUM(A1,\"x\")"));
    click("按钮1");
    service.reply(KeywordServiceStub::statistics, KeywordServiceStub::statistics_reply("10", "-3"));
    // Runs of ideographs 地区 北京 广东, of digits 1 2 3 4 5: two regions and three volumes.
    service.reply(KeywordServiceStub::regions, "地区 北京 1 广东 2 3 4 5");
    type_keyword(QStringLiteral("-5"));
    click("按钮1");
    // Taken before the exports, to show at the end that exporting leaves the lists unchanged.
    const QStringList lists_before = entries("列表框3") + entries("列表框4");
    // The keyword lists were filled by the second search; what the box holds now does not name them.
    type_keyword(QStringLiteral("别的"));
    // The last two views share one fixture: regions and volumes go into the same file whichever of
    // the two lists is clicked.
    const struct {
        const char* view;
        const char* fixture;
    } cases[] = {
        {"超级列表框1", "results.csv"},
        {"列表框3", "regions_and_volumes.csv"},
        {"列表框4", "regions_and_volumes.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        // Without this, an export that wrote nothing could pass on the bytes left by the case
        // before, since the last two cases expect the same file.
        QFile::remove(chosen_export_path);
        export_from(c.view);
        EXPECT_EQ(file_bytes(chosen_export_path), fixture_bytes(c.fixture));
    }
    EXPECT_TRUE(messages.size() == 1); // the third search's "没有找到相关信息"
    EXPECT_EQ(entries("列表框3") + entries("列表框4"), lists_before);
}

TEST_F(ExportTest, KeywordListsNameTheKeywordThatFilledThem) {
    type_keyword(QStringLiteral("=创业"));
    click("按钮1");
    type_keyword(QStringLiteral("别的"));
    // Both exports go to the same path, so the second also has to replace an existing file.
    for (const auto& [view, fixture] : {std::pair{"列表框1", "similar.csv"}, std::pair{"列表框2", "exact.csv"}}) {
        SCOPED_TRACE(view);
        export_from(view);
        EXPECT_EQ(file_bytes(chosen_export_path), fixture_bytes(fixture));
    }
    EXPECT_TRUE(messages.isEmpty());
}

// The results view proposes the text now in the box, while a keyword list proposes the keyword
// that filled it. The slash and the colon each become an underscore, so a/b:c gives a_b_c_
// followed by the date and time.
TEST_F(ExportTest, ProposesTheKeywordAndTheMinuteInTheDocumentsFolder) {
    click("按钮1");
    type_keyword(QStringLiteral("a/b:c"));
    // An empty path stands for a cancelled chooser; the proposed path is recorded all the same.
    chosen_export_path.clear();
    export_from("超级列表框1");
    export_from("列表框1");
    ASSERT_EQ(proposed_export_paths.size(), 2);
    // The expected folder falls back to the home folder when the system names no documents folder
    // or the named one does not exist.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QDir(documents).exists())
        documents = QDir::homePath();
    // In the order of the two exports. Only the shape of the time stamp is checked, eight digits
    // and four, so the result does not depend on the clock.
    const QRegularExpression names[] = {QRegularExpression(QStringLiteral(R"(^a_b_c_\d{8}-\d{4}\.csv$)")),
                                        QRegularExpression(QStringLiteral(R"(^创业_\d{8}-\d{4}\.csv$)"))};
    for (int i = 0; i < 2; ++i) {
        const QFileInfo proposed(proposed_export_paths[i]);
        EXPECT_EQ(proposed.absolutePath(), QDir(documents).absolutePath());
        EXPECT_TRUE(names[i].match(proposed.fileName()).hasMatch()) << proposed.fileName().toStdString();
    }
    // Cancelled: nothing written, nothing said.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ExportTest, FailedWriteSaysWhichFileAndWhyAndLeavesNoFile) {
    click("按钮1");
    const QString read_only = folder.filePath(QStringLiteral("只读"));
    const QString vanished = folder.filePath(QStringLiteral("已删除"));
    QDir(folder.path()).mkdir(QStringLiteral("只读"));
    // The owner can still enter and list the folder but cannot create a file in it.
    QFile::setPermissions(read_only, QFile::ReadOwner | QFile::ExeOwner);
    // The first reason stops at the opening bracket because only the start of the message is
    // compared; the detail after it is left open. The second folder is never created.
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {read_only + QStringLiteral("/结果.csv"), QStringLiteral("无法在该文件夹中创建文件，可能没有写入权限（")},
        {vanished + QStringLiteral("/结果.csv"), QStringLiteral("文件夹不存在。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.clear();
        chosen_export_path = c.path;
        {
            // The inner block limits the reduced rights to the export itself; the checks below run
            // with the original ones.
            WithoutPermissionOverrides as_a_user;
            export_from("超级列表框1");
        }
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("无法保存文件“") + c.path + QStringLiteral("”：") + c.reason))
            << messages[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.path));
    }
    EXPECT_TRUE(QDir(read_only).isEmpty());
    // A failed export must leave the window's results and lists in place.
    EXPECT_EQ(row(0), QStringList({"创业", "100", "50", "蕴含商机"}));
    EXPECT_EQ(entries("列表框1").size(), 3);
}

TEST_F(ExportTest, FailedWriteLeavesAnEarlierFileAsItWas) {
    click("按钮1");
    const QString read_only = folder.filePath(QStringLiteral("只读"));
    QDir(folder.path()).mkdir(QStringLiteral("只读"));
    chosen_export_path = read_only + QStringLiteral("/结果.csv");
    // The file has to be written before the folder loses its write permission, or it could not be
    // created.
    QFile earlier(chosen_export_path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    // A read-only folder does not prevent writing into a file already there. An export that opened
    // the target directly would therefore overwrite it, which the byte comparison below would
    // catch.
    QFile::setPermissions(read_only, QFile::ReadOwner | QFile::ExeOwner);
    {
        WithoutPermissionOverrides as_a_user;
        export_from("超级列表框1");
    }
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(file_bytes(chosen_export_path), QByteArray("earlier"));
    // Hidden files are listed too, so a temporary file left behind would show up here.
    EXPECT_EQ(QDir(read_only).entryList(QDir::Files | QDir::Hidden), QStringList({"结果.csv"}));
}

} // namespace

// What a spreadsheet user meets: the sheet of the rows as the view exports them, its header bold and frozen with
// an autofilter over the table, the counts as numbers, the Chinese intact, a keyword like a formula as text.
TEST_F(ExportTest, TheResultsViewExportsAnExcelWorkbookThatARealReaderReads) {
    click("按钮1");
    type_keyword(QStringLiteral("=1+1"));
    click("按钮1");
    chosen_export_path = folder.filePath(QStringLiteral("导出.xlsx"));
    export_from("超级列表框1", 0, QStringLiteral("导出为Excel文件…"));
    ASSERT_EQ(proposed_export_paths.size(), 1);
    EXPECT_TRUE(proposed_export_paths[0].endsWith(QStringLiteral(".xlsx"))) << proposed_export_paths[0].toStdString();
    const QJsonObject book = read_workbook(chosen_export_path);
    ASSERT_FALSE(book.contains(QStringLiteral("error")))
        << book.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_EQ(book.value(QStringLiteral("sheets")).toArray(), QJsonArray({QStringLiteral("关键字")}));
    // Freezing at A2 keeps row 1 in view and no column. The filter range A1:D3 covers four columns
    // and three rows: the header and two keywords.
    EXPECT_EQ(book.value(QStringLiteral("frozen")).toString(), QStringLiteral("A2"));
    EXPECT_EQ(book.value(QStringLiteral("filter")).toString(), QStringLiteral("A1:D3"));
    EXPECT_TRUE(book.value(QStringLiteral("bold_header")).toBool());
    const QJsonArray rows = book.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toArray(), QJsonArray({QStringLiteral("关键字"), QStringLiteral("昨日百度查询数量"),
                                             QStringLiteral("包含明确需求数量"), QStringLiteral("是否有商业机会")}));
    // The counts are compared with JSON numbers, so a cell holding the text 100 would fail.
    EXPECT_EQ(rows[1].toArray(), QJsonArray({QStringLiteral("创业"), 100, 50, QStringLiteral("蕴含商机")}));
    EXPECT_EQ(rows[2].toArray()[0].toString(), QStringLiteral("=1+1"));
    EXPECT_GE(book.value(QStringLiteral("widths")).toArray()[1].toDouble(), 16.0);
    EXPECT_TRUE(messages.isEmpty());
}

// Counts that are not plain whole numbers stay text, exactly as the view shows them.
TEST(XlsxFileTest, OnlyPlainWholeNumbersOfTheCountingColumnsBecomeNumbers) {
    // The keyword 123 stays text because of its column, while 2 and 0 under 层级 become numbers.
    // Full-width digits, trailing letters and a 16-digit value, one digit more than Excel keeps
    // exactly, stay text. The empty cell reads back as null.
    const QList<QStringList> table = {
        {QStringLiteral("关键字"), QStringLiteral("层级"), QStringLiteral("昨日百度查询数量")},
        {QStringLiteral("123"), QStringLiteral("2"), QStringLiteral("１２")},
        {QStringLiteral("甲"), QStringLiteral("0"), QStringLiteral("12abc")},
        {QStringLiteral("乙"), QString(), QStringLiteral("1234567890123456")}};
    const std::optional<QByteArray> bytes = collect::xlsx_file_bytes(table, QStringLiteral("关键字"));
    ASSERT_TRUE(bytes.has_value());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("t.xlsx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*bytes);
    // Closing flushes the buffered bytes before the reader opens the file.
    file.close();
    const QJsonArray rows = read_workbook(path).value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1].toArray(), QJsonArray({QStringLiteral("123"), 2, QStringLiteral("１２")}));
    EXPECT_EQ(rows[2].toArray(), QJsonArray({QStringLiteral("甲"), 0, QStringLiteral("12abc")}));
    EXPECT_EQ(rows[3].toArray(), QJsonArray({QStringLiteral("乙"), QJsonValue(), QStringLiteral("1234567890123456")}));
}

namespace {

// Uses EXPECT because ASSERT cannot return from a function with a result; on a failure an empty
// file may be left for the reader to reject. The file is closed on return, before the caller reads
// it. The name is fixed, so a second call with the same folder overwrites the first workbook, and
// the folder must outlive the returned path.
QString written_workbook(const QTemporaryDir& folder, const QList<QStringList>& table) {
    const std::optional<QByteArray> bytes = collect::xlsx_file_bytes(table, QStringLiteral("关键字"));
    EXPECT_TRUE(bytes.has_value());
    const QString path = folder.filePath(QStringLiteral("t.xlsx"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.value_or(QByteArray()));
    return path;
}

// Excel holds 32,767 characters in a cell: a longer text is cut to fit and says so, instead of a blank cell.
TEST(XlsxFileTest, ATextLongerThanACellHoldsIsCutToFitWithANote) {
    // 2 + 40,000 characters make the 40002 named in the note. The note counts towards the limit:
    // its 39 characters leave 32,728 for the keyword.
    const QString long_keyword = QStringLiteral("创业") + QString(40000, u'词');
    QTemporaryDir folder;
    const QJsonArray rows =
        read_workbook(written_workbook(folder, {{QStringLiteral("关键字")}, {long_keyword}, {QStringLiteral("加盟")}}))
            .value(QStringLiteral("rows"))
            .toArray();
    ASSERT_EQ(rows.size(), 3);
    const QString cell = rows[1].toArray()[0].toString();
    EXPECT_EQ(cell.size(), 32767);
    EXPECT_TRUE(cell.startsWith(QStringLiteral("创业词词"))) << cell.left(20).toStdString();
    EXPECT_TRUE(cell.endsWith(QStringLiteral("（已截断：原文共 40002 个字符，Excel 单元格最多 32767 个）")))
        << cell.right(40).toStdString();
    EXPECT_EQ(rows[2].toArray(), QJsonArray{QStringLiteral("加盟")});
}

// A sheet holds 1,048,576 rows: the rows past it go on in a second sheet under the header again, none dropped.
TEST(XlsxFileTest, RowsPastASheetGoOnInTheNextSheetUnderTheHeader) {
    constexpr int sheet_rows = 1048576;
    QList<QStringList> table{{QStringLiteral("关键字")}};
    table.reserve(sheet_rows + 2);
    // With the header this makes 1,048,577 rows, one too many for a sheet. The first sheet takes
    // the header and 词1 to 词1048575; the second repeats the header and holds 词1048576, hence its
    // two rows.
    for (int row = 1; row <= sheet_rows; ++row)
        table.append({QStringLiteral("词%1").arg(row)});
    QTemporaryDir folder;
    const QJsonObject book = read_sheet_sizes(written_workbook(folder, table));
    ASSERT_FALSE(book.contains(QStringLiteral("error")))
        << book.value(QStringLiteral("error")).toString().toStdString();
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject first = sheets[0].toObject(), second = sheets[1].toObject();
    EXPECT_EQ(first.value(QStringLiteral("name")).toString(), QStringLiteral("关键字"));
    EXPECT_EQ(first.value(QStringLiteral("rows")).toInt(), sheet_rows);
    EXPECT_EQ(first.value(QStringLiteral("last_text")).toString(), QStringLiteral("词%1").arg(sheet_rows - 1));
    EXPECT_EQ(second.value(QStringLiteral("name")).toString(), QStringLiteral("关键字 (2)"));
    EXPECT_EQ(second.value(QStringLiteral("rows")).toInt(), 2);
    EXPECT_EQ(second.value(QStringLiteral("first_text")).toString(), QStringLiteral("关键字"));
    EXPECT_EQ(second.value(QStringLiteral("last_text")).toString(), QStringLiteral("词%1").arg(sheet_rows));
}

} // namespace
