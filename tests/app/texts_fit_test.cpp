#include "app/app_settings.h"
#include "app/date_time_text.h"
#include "app/main_window.h"
#include "patience.h"
#include "publisher/about_window.h"
#include "publisher/qq_contact.h"
#include "recording_hooks.h"
#include "text_fit.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The widest text the clock can show: two-digit month, day, hour, minute and second.
QString widest_clock_text() {
    std::tm t{};
    t.tm_year = 2088 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 28;
    t.tm_hour = 20;
    t.tm_min = 58;
    t.tm_sec = 58;
    return app::format_date_time(t);
}

// Settings are chosen at build time; one that does not fit its control must fail here, not on a user's screen.
TEST(TextsFit, EveryTextOfTheMainWindowFitsItsControlAtTheCompiledSettings) {
    const app::AppSettings settings = app::built_in_settings();
    const publisher::QqContact qq_contact(settings.publisher.qq_service_url);
    QStringList messages;
    app::MainWindow window(settings, qq_contact, recording_hooks(messages));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, patience_ms));
    EXPECT_EQ(texts_that_do_not_fit(&window).join(u'\n').toStdString(), "");

    window.findChild<QLabel*>(QStringLiteral("标签_时间"))->setText(widest_clock_text());
    EXPECT_EQ(texts_that_do_not_fit(&window).join(u'\n').toStdString(), "");
}

TEST(TextsFit, EveryTextOfTheAboutWindowFitsItsControlAtTheCompiledSettings) {
    publisher::AboutWindow about(app::built_in_settings().publisher);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about, patience_ms));
    EXPECT_EQ(texts_that_do_not_fit(&about).join(u'\n').toStdString(), "");
}

} // namespace
