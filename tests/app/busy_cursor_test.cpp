/*
 * Checks the application-wide override cursor during a search, while a message shows and
 * afterwards. The cursor changes back before a test could look at it, so the fixture samples it
 * from inside: a model signal notes it as regions are inserted, and the message hook notes it when
 * the window reports something. A stub service supplies the replies.
 */
#include "patience.h"
#include "window_fixture.h"

#include <QGuiApplication>

#include <optional>

namespace {

// Separates having no override cursor from having an arrow as override.
std::optional<Qt::CursorShape> override_cursor() {
    if (const QCursor* cursor = QGuiApplication::overrideCursor())
        return cursor->shape();
    return std::nullopt;
}

// The cursor while the search fills the regions list and while it shows a message, seen from a window of its
// own whose message hook notes the cursor.
class BusyCursorTest : public testing::Test {
protected:
    BusyCursorTest() {
        service.reply(KeywordServiceStub::statistics, KeywordServiceStub::statistics_reply("10", "9"));
        service.reply(KeywordServiceStub::regions, R"({"data":[["北京",812],["广东",640]]})");
        app::AppSettings settings;
        settings.keyword_service_host = service.host();
        app::MainWindow::Hooks hooks;
        // The hook only records, so no dialog opens to block the test.
        hooks.show_message = [this](const QString&) { during_message.push_back(override_cursor()); };
        window = std::make_unique<app::MainWindow>(settings, qq_contact, std::move(hooks));
        window->show();
        const auto* regions = find_control<QListWidget>(window.get(), "列表框3");
        // The signal fires during the insertion itself, while the search is still under way.
        QObject::connect(regions->model(), &QAbstractItemModel::rowsInserted, window.get(),
                         [this] { during_search.push_back(override_cursor()); });
    }

    // Members are destroyed in reverse order, so the service and the contact outlive the window
    // built with them.
    KeywordServiceStub service;
    publisher::QqContact qq_contact{"http://127.0.0.1:1"};
    std::unique_ptr<app::MainWindow> window;
    std::vector<std::optional<Qt::CursorShape>> during_search;
    std::vector<std::optional<Qt::CursorShape>> during_message;
};

TEST_F(BusyCursorTest, SearchFromTheButtonShowsTheWaitCursorButNotOverItsMessage) {
    QTest::mouseClick(find_control<QPushButton>(window.get(), "按钮1"), Qt::LeftButton);
    // Comparing whole lists also checks the count: the regions must arrive in a single insertion.
    EXPECT_EQ(during_search, std::vector<std::optional<Qt::CursorShape>>{Qt::WaitCursor});
    // During the message an arrow must be set as override, not merely the wait cursor removed.
    EXPECT_EQ(during_message, std::vector<std::optional<Qt::CursorShape>>{Qt::ArrowCursor});
    // An override left behind would stay on every window of the application.
    EXPECT_EQ(override_cursor(), std::nullopt);
}

TEST_F(BusyCursorTest, SearchFromAKeywordListShowsTheWaitCursor) {
    service.reply(KeywordServiceStub::statistics, KeywordServiceStub::statistics_reply("50", "100"));
    // The later selection of row 1 needs at least two rows in 列表框1; without them it would select
    // nothing.
    service.reply(KeywordServiceStub::similar, R"({"list":["创业项目","大学生创业"]})");
    QTest::mouseClick(find_control<QPushButton>(window.get(), "按钮1"), Qt::LeftButton);
    // Drops the sample from the button's search, so that what follows comes from the list
    // selection alone.
    during_search.clear();
    find_control<QListWidget>(window.get(), "列表框1")->setCurrentRow(1);
    // Runs the event loop while waiting, so the search may start within the selection or after it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !during_search.empty(); }, patience_ms));
    EXPECT_EQ(during_search.size(), 1u);
    EXPECT_EQ(during_search[0], Qt::WaitCursor);
    EXPECT_EQ(override_cursor(), std::nullopt);
}

} // namespace
