/*
 * Sets up the application's main window against a local server whose replies a test can swap for
 * faulty ones. search() and run_header_task() each drive one operation to its end and return what
 * the window shows as a value, so tests can compare a faulty run with a healthy one. heal() brings
 * the normal replies back, and the expect_ methods check that the window survived.
 */
#include "fault_fixture.h"
#include "patience.h"

#include "healthy_service.h"
#include "publisher/latest_software.h"
#include "raw_replies.h"
#include "recording_hooks.h"
#include "search_expectations.h"
#include "widgets/design_pictures.h"
#include "widgets/hyperlink_box.h"
#include "widgets/picture_button.h"
#include "widgets/shape_box.h"
#include "worker_task.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

const char* const list_names[] = {"列表框1", "列表框2", "列表框3", "列表框4"};

// The keyword service and the publisher's site share one host, so a single change of reply affects
// searches and the header task alike.
app::AppSettings fault_settings(const std::string& host) {
    app::AppSettings settings;
    settings.product_title = QStringLiteral("故障测试");
    settings.keyword_service_host = host;
    settings.publisher = {"http://" + host,      "http://" + host,       "111", "222", "111", "help@example.com",
                          "http://example.com/", "http://example.com/qq"};
    return settings;
}

// Pixmaps have no equality operator, so both are turned into images, which compare by their
// pixels.
bool shows_design_picture(const widgets::PictureButton* button) {
    return button->picture().toImage() == widgets::qq_button_picture().toImage();
}

} // namespace

// The stand-in's answers need the server's own address, known once it listens.
FaultTest::FaultTest() : server(raw::never_answer()), qq_contact(site_url()) {
    server.respond_with(healthy_service(site_url()));
    window = std::make_unique<app::MainWindow>(fault_settings(server.host()), qq_contact, recording_hooks(messages));
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), patience_ms));
    // The handler is shared by the whole process and keeps links from opening in a browser; it
    // holds this fixture's address.
    widgets::set_address_handler([this](const QUrl& url) { opened.push_back(url); });
}

FaultTest::~FaultTest() {
    // Replaces the handler that points to this fixture, which would otherwise be called after the
    // fixture is gone.
    widgets::set_address_handler([](const QUrl&) {});
}

SearchOutcome FaultTest::search() {
    messages.clear();
    // Earlier rows stay in the table, so only those from this index on belong to this search: with
    // 1 row before and 2 after, the outcome gets row 1.
    const int rows_before = control<QTableWidget>("超级列表框1")->rowCount();
    control<QLineEdit>("编辑框1")->setText(
        QString::fromUtf8(searched_keyword.data(), static_cast<qsizetype>(searched_keyword.size())));
    QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton);
    // Read straight after the click, which returns only when the search is over.
    SearchOutcome outcome{messages,
                          {},
                          list_entries(window.get(), "列表框1"),
                          list_entries(window.get(), "列表框2"),
                          list_entries(window.get(), "列表框3"),
                          list_entries(window.get(), "列表框4")};
    for (int i = rows_before; i < control<QTableWidget>("超级列表框1")->rowCount(); ++i)
        outcome.rows.push_back(results_row(window.get(), i));
    return outcome;
}

HeaderOutcome FaultTest::run_header_task() {
    const app::AppSettings settings = fault_settings(server.host());
    // The task runs on a worker while this thread goes on serving events, as the controls it fills
    // live here. It uses the local settings by reference, so it must end before this method
    // returns.
    run_on_worker_serving_events(
        [&] { publisher::load_latest_software(window->header_controls(), settings.publisher, qq_contact); });

    HeaderOutcome outcome;
    for (const char* name : {"超级链接框_广告1", "超级链接框_广告2", "超级链接框_广告3"}) {
        outcome.captions << control<widgets::HyperlinkBox>(name)->caption();
        outcome.addresses << control<widgets::HyperlinkBox>(name)->address();
    }
    // True only if both buttons still show the built-in picture, so one loaded picture is enough
    // to make it false.
    outcome.design_pictures = shows_design_picture(control<widgets::PictureButton>("超级按钮_客服QQ1")) &&
                              shows_design_picture(control<widgets::PictureButton>("超级按钮_客服QQ2"));
    return outcome;
}

void FaultTest::heal() {
    // A fault may have made the server refuse connections, so a good reply alone would not be
    // enough.
    server.accept_connections();
    server.respond_with(healthy_service(site_url()));
}

// Clears the window as part of the check, so rows and lists a test still needs must be read
// before.
void FaultTest::expect_window_usable_and_clearable() {
    EXPECT_TRUE(window->isVisible());
    for (const char* name : {"按钮1", "按钮2"})
        EXPECT_TRUE(control<QPushButton>(name)->isEnabled()) << name;
    EXPECT_TRUE(control<QLineEdit>("编辑框1")->isEnabled());
    EXPECT_TRUE(control<QTableWidget>("超级列表框1")->isEnabled());

    messages.clear();
    QTest::mouseClick(control<QPushButton>("按钮2"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>("编辑框1")->text(), QString());
    EXPECT_EQ(control<QTableWidget>("超级列表框1")->rowCount(), 0);
    for (const char* name : list_names)
        EXPECT_EQ(control<QListWidget>(name)->count(), 0) << name;
    EXPECT_TRUE(messages.isEmpty());
}

void FaultTest::expect_header_laid_out() {
    const int cw = window->width();
    const int ch = window->height();
    EXPECT_EQ(control<QGroupBox>("分组框_头部")->width(), cw - 2);
    // The sizes follow the window: at 600 by 400 the group box is 598 wide and this strip starts
    // at 370 and is 601 wide.
    EXPECT_EQ(control<widgets::ShapeBox>("外形框_分割线")->geometry(), QRect(0, ch - 30, cw + 1, 30));
    // These two addresses come from the site's address alone, so they must be right even when the
    // header task got nothing.
    EXPECT_EQ(control<widgets::HyperlinkBox>("超级链接框_网站")->address(),
              QString::fromStdString(site_url() + "/forum.php"));
    EXPECT_EQ(control<widgets::HyperlinkBox>("超级链接框_广告4")->address(),
              QString::fromStdString(site_url() + "/plugin.php?id=productrelease"));
}
