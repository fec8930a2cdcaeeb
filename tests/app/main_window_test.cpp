/*
 * Checks the main window against a table of its designed controls, then its title, flags, fonts,
 * lists and timers. Further tests call the clock and recolouring steps directly, or let the timer
 * run, and read the result back from the controls. The date formatting is tested without a window.
 * Most tests use the window built by the fixture, while the activation test builds a second one
 * with its own hooks.
 */
#include "app/date_time_text.h"
#include "app/local_time.h"
#include "patience.h"
#include "recording_hooks.h"
#include "widgets/design_pictures.h"
#include "widgets/hyperlink_box.h"
#include "widgets/picture_button.h"
#include "window_fixture.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

// The expected state of one control. The geometry is relative to the parent, and the strings are
// UTF-8.
struct ControlDesign {
    const char* name;
    const char* class_name;
    const char* parent;
    QRect geometry;
    const char* text;
};

// Finds the visible text through the first class that matches. HyperlinkBox is asked before the Qt
// classes, so its caption() is used even if it derives from one of them. Lists, tables and other
// controls without a text give a null string, which compares equal to the empty text in the table
// of designs.
QString text_of(const QWidget* control) {
    if (auto* box = qobject_cast<const widgets::HyperlinkBox*>(control))
        return box->caption();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return {};
}

// The label 标签_时间 is expected to hold its fixed design text, so this must run before a clock tick
// has overwritten it with the current time.
TEST_F(WindowTest, EveryControlHasItsDesignNameKindParentPlaceAndText) {
    const ControlDesign designs[] = {
        {"分组框_头部", "QGroupBox", "MainWindow", {1, 0, 959, 80}, ""},
        {"超级链接框_网站",
         "widgets::HyperlinkBox",
         "分组框_头部",
         {10, 12, 233, 25},
         "《Varnholt软件论坛》 QQ：12345"},
        {"外形框_广告底", "widgets::ShapeBox", "分组框_头部", {1, 40, 955, 32}, ""},
        {"图片框1", "widgets::PictureBox", "外形框_广告底", {10, 10, 11, 11}, ""},
        {"超级链接框_广告1", "widgets::HyperlinkBox", "外形框_广告底", {32, 4, 108, 24}, "最新软件.加载中.."},
        {"图片框2", "widgets::PictureBox", "外形框_广告底", {151, 10, 11, 11}, ""},
        {"超级链接框_广告2", "widgets::HyperlinkBox", "外形框_广告底", {173, 4, 108, 24}, "最新软件.加载中.."},
        {"图片框3", "widgets::PictureBox", "外形框_广告底", {285, 10, 11, 11}, ""},
        {"超级链接框_广告3", "widgets::HyperlinkBox", "外形框_广告底", {307, 4, 108, 24}, "最新软件.加载中.."},
        {"图片框4", "widgets::PictureBox", "外形框_广告底", {420, 10, 11, 11}, ""},
        {"超级链接框_广告4", "widgets::HyperlinkBox", "外形框_广告底", {440, 4, 38, 24}, "[更多]"},
        {"超级按钮_客服QQ1", "widgets::PictureButton", "分组框_头部", {782, 12, 79, 25}, ""},
        {"超级按钮_客服QQ2", "widgets::PictureButton", "分组框_头部", {872, 12, 79, 25}, ""},
        {"分组框1", "QGroupBox", "MainWindow", {0, 80, 960, 480}, ""},
        {"分组框2", "QGroupBox", "分组框1", {8, 8, 432, 96}, "商业关键字搜索"},
        {"编辑框1", "QLineEdit", "分组框2", {8, 24, 416, 32}, "创业"},
        {"按钮1", "QPushButton", "分组框2", {8, 64, 168, 24}, "搜索采集"},
        {"按钮2", "QPushButton", "分组框2", {256, 64, 168, 24}, "清空数据"},
        {"分组框3", "QGroupBox", "分组框1", {8, 104, 432, 366}, ""},
        {"超级列表框1", "QTableWidget", "分组框3", {6, 9, 419, 349}, ""},
        {"分组框4", "QGroupBox", "分组框1", {440, 8, 184, 462}, "网民搜索的精确关键字"},
        {"列表框2", "QListWidget", "分组框4", {4, 16, 174, 438}, ""},
        {"分组框5", "QGroupBox", "分组框1", {624, 8, 184, 462}, "网民搜索的类似关键字"},
        {"列表框1", "QListWidget", "分组框5", {4, 16, 174, 438}, ""},
        {"分组框6", "QGroupBox", "分组框1", {808, 8, 144, 462}, "需求地区排行及需求量"},
        {"列表框3", "QListWidget", "分组框6", {4, 16, 60, 438}, ""},
        {"列表框4", "QListWidget", "分组框6", {72, 16, 66, 438}, ""},
        {"外形框_分割线", "widgets::ShapeBox", "MainWindow", {0, 563, 957, 30}, ""},
        {"超级按钮_联系我们", "widgets::PictureButton", "外形框_分割线", {224, 3, 128, 24}, "有问题请联系我们"},
        {"标签_时间", "QLabel", "外形框_分割线", {768, 3, 184, 24}, "2014年7月6日10时38分17秒"},
    };
    for (const ControlDesign& design : designs) {
        SCOPED_TRACE(design.name);
        const QWidget* widget = control<QWidget>(design.name);
        // The lines below dereference the widget, so a missing control ends the test here, and the
        // trace tells which one it was.
        ASSERT_NE(widget, nullptr);
        // className() gives the exact class with its namespace, so a control of a derived class
        // with its own meta-object would fail.
        EXPECT_STREQ(widget->metaObject()->className(), design.class_name);
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromUtf8(design.parent));
        EXPECT_EQ(widget->geometry(), design.geometry);
        EXPECT_EQ(text_of(widget), QString::fromUtf8(design.text));
    }
}

TEST_F(WindowTest, WindowIsFixedWithoutMaximiseAndCarriesTheProductTitle) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("测试标题"));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(WindowTest, WindowIsCentredOnTheScreen) {
    const QPoint screen_centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // QRect::center() works in whole pixels, so an odd remainder can put the centre one pixel off.
    // The Manhattan length allows that in one direction, not in both at once.
    EXPECT_LE((window->geometry().center() - screen_centre).manhattanLength(), 1);
}

TEST_F(WindowTest, BodyUsesTheChineseUiFaceAndTheSiteLinkIsBold) {
    EXPECT_EQ(control<QLineEdit>("编辑框1")->font().pointSize(), 9);
    // families() lists the faces the font asks for, so this passes on a machine where the face is
    // not installed.
    EXPECT_TRUE(control<QLineEdit>("编辑框1")->font().families().contains(QStringLiteral("Microsoft YaHei")));
    const QFont site = control<widgets::HyperlinkBox>("超级链接框_网站")->font();
    EXPECT_TRUE(site.bold());
    // This font is sized in pixels, unlike the body font, which is sized in points.
    EXPECT_EQ(site.pixelSize(), 14);
}

TEST_F(WindowTest, ResultsViewHasFourUnsortableColumnsAndWholeRowSingleSelection) {
    const QTableWidget* results = control<QTableWidget>("超级列表框1");
    const QStringList headers = {"关键字", "昨日百度查询数量", "包含明确需求数量", "是否有商业机会"};
    const int widths[] = {100, 110, 110, 100};
    ASSERT_EQ(results->columnCount(), 4);
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(results->horizontalHeaderItem(column)->text(), headers[column]);
        EXPECT_EQ(results->columnWidth(column), widths[column]);
    }
    EXPECT_FALSE(results->horizontalHeader()->sectionsClickable());
    EXPECT_FALSE(results->isSortingEnabled());
    EXPECT_TRUE(results->showGrid());
    EXPECT_EQ(results->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(results->selectionMode(), QAbstractItemView::SingleSelection);
    // The window is shown so that the lists are laid out before visualItemRect() is asked for a
    // row height.
    window->show();
    for (const char* name : {"列表框1", "列表框2", "列表框3", "列表框4"}) {
        SCOPED_TRACE(name);
        auto* list = control<QListWidget>(name);
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_FALSE(list->isSortingEnabled());
        list->addItems({QStringLiteral("乙"), QStringLiteral("甲")});
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("乙"));
        // A row is one pixel taller than a line of the list's own font, whatever height that font
        // has here.
        EXPECT_EQ(list->visualItemRect(list->item(0)).height(), QFontMetrics(list->font()).height() + 1);
    }
}

TEST_F(WindowTest, TimersRunAtTheirIntervals) {
    // The timers are looked up below 外形框_分割线, so moving them to a parent outside it would make
    // findChild() return null.
    EXPECT_EQ(control<QWidget>("外形框_分割线")->findChild<QTimer*>("时钟_时间")->interval(), 1000);
    EXPECT_EQ(control<QWidget>("外形框_分割线")->findChild<QTimer*>("时钟_按钮变色")->interval(), 200);
    EXPECT_TRUE(control<QWidget>("外形框_分割线")->findChild<QTimer*>("时钟_时间")->isActive());
}

// Builds the date without padding. tm_year counts from 1900 and tm_mon from 0, so 114, 6 and 6
// give 2014年7月6日.
QString today_prefix() {
    const std::tm today = app::local_time(std::time(nullptr));
    return QStringLiteral("%1年%2月%3日").arg(today.tm_year + 1900).arg(today.tm_mon + 1).arg(today.tm_mday);
}

// The date is read before and after the tick, so that a tick across midnight shows one of the two.
TEST_F(WindowTest, ClockTickWritesTheCurrentDateIntoTheLabel) {
    const QString before = today_prefix();
    window->update_clock();
    const QString after = today_prefix();
    const QString shown = control<QLabel>("标签_时间")->text();
    // Only the start is compared, since the time of day moves on and its trailing parts can be
    // absent.
    EXPECT_TRUE(shown.startsWith(before) || shown.startsWith(after)) << shown.toStdString();
}

// A zero is dropped only when nothing after it is set. At 0:05:00 the hour stays and the seconds
// go, at 0:00:07 all three parts stay, and at midnight just the date is left.
TEST(FormatDateTime, LeavesOutTrailingZeroPartsOfTheTimeOfDay) {
    struct Case {
        int hour, minute, second;
        const char* expected;
    };
    const Case cases[] = {
        {10, 38, 17, "2014年7月6日10时38分17秒"}, {10, 38, 0, "2014年7月6日10时38分"},
        {10, 0, 0, "2014年7月6日10时"},           {0, 0, 0, "2014年7月6日"},
        {0, 5, 0, "2014年7月6日0时5分"},          {0, 0, 7, "2014年7月6日0时0分7秒"},
        {23, 0, 59, "2014年7月6日23时0分59秒"},
    };
    for (const Case& c : cases) {
        std::tm t{};
        t.tm_year = 2014 - 1900;
        t.tm_mon = 6;
        t.tm_mday = 6;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        EXPECT_EQ(app::format_date_time(t), QString::fromUtf8(c.expected));
    }
}

// Each tick draws red, green and blue from 0 to 255 for each of the three colours, independently of the tick
// before. Over 5000 ticks every one of the nine components reaches both ends of its range (a miss by chance has
// odds below 1 in 10^7), and no two of them move together.
TEST_F(WindowTest, RecolouringDrawsEveryComponentOfTheThreeCaptionColoursAnewFromTheFullRange) {
    auto* button = control<widgets::PictureButton>("超级按钮_联系我们");
    constexpr int ticks = 5000;
    std::array<int, 9> lowest, highest, equal_to_next;
    // Each minimum starts at the top of the range and each maximum at the bottom, so the first
    // tick already brings in real values.
    lowest.fill(255);
    highest.fill(0);
    equal_to_next.fill(0);
    std::array<int, 9> previous{};
    int unchanged_ticks = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        window->recolour_contact_button();
        const QColor colours[] = {button->normal_colour(), button->hover_colour(), button->focus_colour()};
        std::array<int, 9> components{};
        for (int c = 0; c < 3; ++c) {
            ASSERT_EQ(colours[c].alpha(), 255);
            // The nine components lie in one row, with channel k of colour c at 3 * c + k. The
            // green of the hover colour is therefore at 3 * 1 + 1 = 4.
            components[3 * c] = colours[c].red();
            components[3 * c + 1] = colours[c].green();
            components[3 * c + 2] = colours[c].blue();
        }
        for (int i = 0; i < 9; ++i) {
            lowest[i] = std::min(lowest[i], components[i]);
            highest[i] = std::max(highest[i], components[i]);
            // Each component is compared with its right-hand neighbour, and the last one with the
            // first, so index 8 is paired with index 0.
            equal_to_next[i] += components[i] == components[(i + 1) % 9];
        }
        // Counts ticks that repeat all nine values. The first tick is compared with zeros, so it
        // would count only if it drew nothing but zeros.
        unchanged_ticks += components == previous;
        previous = components;
    }
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lowest[i], 0);
        EXPECT_EQ(highest[i], 255);
        // Independent components agree in 1 of 256 draws, about 20 times in 5000 ticks. The limit
        // of 100 leaves room for chance, while two components always drawn as one would agree 5000
        // times.
        EXPECT_LT(equal_to_next[i], ticks / 50) << "components drawn together";
    }
    EXPECT_EQ(unchanged_ticks, 0);
}

TEST_F(WindowTest, TheRecolourTimerChangesTheCaptionColoursWhileTheWindowLives) {
    auto* button = control<widgets::PictureButton>("超级按钮_联系我们");
    const QColor first[] = {button->normal_colour(), button->hover_colour(), button->focus_colour()};
    // Waiting lets the event loop run the timer. All three colours must differ from their first
    // values at the same moment, and a colour that happens to be drawn again only delays this
    // until a later tick.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return button->normal_colour() != first[0] && button->hover_colour() != first[1] &&
                   button->focus_colour() != first[2];
        },
        patience_ms));
}

TEST_F(WindowTest, TheKeywordBoxTakesTextsOfAnyLength) {
    // This is longer than the 32767 characters a QLineEdit accepts by default, so the text would
    // be cut if the box kept that limit.
    const QString long_keyword(100000, QChar(u'创'));
    type_keyword(long_keyword);
    EXPECT_EQ(control<QLineEdit>("编辑框1")->text(), long_keyword);
}

TEST_F(WindowTest, FirstActivationFiresOnceOnly) {
    // Declared before the window, so that the counter outlives the hook that refers to it.
    int activations = 0;
    app::MainWindow::Hooks hooks = recording_hooks(messages);
    hooks.first_activation = [&activations] { ++activations; };
    app::MainWindow activated(app::AppSettings{}, qq_contact, std::move(hooks));
    activated.show();
    activated.activateWindow();
    // The window system may deliver the activation some time after the request, so the first one
    // is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations == 1; }, patience_ms));
    QEvent activate(QEvent::WindowActivate);
    // sendEvent() delivers the second activation before it returns, so the count can be checked at
    // once.
    QCoreApplication::sendEvent(&activated, &activate);
    EXPECT_EQ(activations, 1);
}

// The box still holds its design text 创业, so an empty keyword is not what prevents the search. A
// refused search would have left a message.
TEST_F(WindowTest, EnterInTheKeywordBoxSearchesNothing) {
    auto* keyword = control<QLineEdit>("编辑框1");
    QTest::keyClick(keyword, Qt::Key_Return);
    EXPECT_TRUE(service.requests().empty());
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
