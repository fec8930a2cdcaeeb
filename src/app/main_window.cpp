#include "main_window.h"

#include "about_window.h"
#include "busy_cursor.h"
#include "collection_actions.h"
#include "date_time_text.h"
#include "design_pictures.h"
#include "hyperlink_box.h"
#include "picture_box.h"
#include "picture_button.h"
#include "place.h"
#include "qq_contact.h"
#include "shape_box.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

#include <chrono>

namespace {

// The client area that a 965 x 620 outer frame leaves.
constexpr QSize client_size(959, 593);

// The Chinese UI face, or the nearest one that this system has.
QFont chinese_face() {
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    return font;
}

QFont body_font() {
    QFont font = chinese_face();
    font.setPointSize(9);
    font.setWeight(QFont::Normal);
    return font;
}

void set_black_on_white(QAbstractItemView* view) {
    QPalette colours = view->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    view->setPalette(colours);
}

// Each entry is one pixel taller than a line of its font.
class EntryHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), option.fontMetrics.height() + 1};
    }
};

QListWidget* keyword_list(QWidget* parent, const char* name, QRect geometry) {
    auto* list = place<QListWidget>(parent, name, geometry);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSortingEnabled(false);
    list->setFrameShape(QFrame::Box);
    list->setFrameShadow(QFrame::Plain);
    list->setLineWidth(1);
    list->setFont(body_font());
    set_black_on_white(list);
    list->setItemDelegate(new EntryHeightDelegate(list));
    list->setUniformItemSizes(true);
    return list;
}

QTableWidget* results_view(QWidget* parent) {
    auto* view = place<QTableWidget>(parent, "超级列表框1", QRect(6, 9, 419, 349), 0, 4);
    view->setHorizontalHeaderLabels({QStringLiteral("关键字"), QStringLiteral("昨日百度查询数量"),
                                     QStringLiteral("包含明确需求数量"), QStringLiteral("是否有商业机会")});
    const int widths[] = {100, 110, 110, 100};
    for (int column = 0; column < 4; ++column)
        view->setColumnWidth(column, widths[column]);
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setHighlightSections(false);
    view->verticalHeader()->setVisible(false);
    view->setSortingEnabled(false);
    view->setShowGrid(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    set_black_on_white(view);
    view->setFont(body_font());
    return view;
}

QGroupBox* titled_group(QWidget* parent, const char* name, QRect geometry, const QString& title) {
    auto* group = place<QGroupBox>(parent, name, geometry, title);
    group->setFont(body_font());
    return group;
}

} // namespace

MainWindow::MainWindow(const AppSettings& settings, const publisher::QqContact& qq_contact, Hooks hooks)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      settings_(settings), qq_contact_(qq_contact), hooks_(std::move(hooks)), random_(std::random_device{}()) {
    setObjectName(QStringLiteral("MainWindow"));
    setFixedSize(client_size);
    build_header(settings);
    build_body();
    build_footer();
    connect_handlers();
    setWindowTitle(settings.product_title);
    centre_on_screen();
}

void MainWindow::centre_on_screen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow() = default;

void MainWindow::build_header(const AppSettings& settings) {
    header_.window = this;
    header_.header = place<QGroupBox>(this, "分组框_头部", QRect(1, 0, 959, 80));
    header_.site_link = place<HyperlinkBox>(header_.header, "超级链接框_网站", QRect(10, 12, 233, 25));
    header_.site_link->set_caption(QStringLiteral("《Varnholt软件论坛》 QQ：") +
                                   QString::fromStdString(settings.publisher.support_qq_caption));
    QFont site_font = chinese_face();
    site_font.setUnderline(true);
    site_font.setBold(true);
    site_font.setPixelSize(14);
    header_.site_link->setFont(site_font);

    header_.link_bar = place<ShapeBox>(header_.header, "外形框_广告底", QRect(1, 40, 955, 32));
    const char* bullet_names[] = {"图片框1", "图片框2", "图片框3", "图片框4"};
    const char* link_names[] = {"超级链接框_广告1", "超级链接框_广告2", "超级链接框_广告3", "超级链接框_广告4"};
    const int bullet_lefts[] = {10, 151, 285, 420};
    const int link_lefts[] = {32, 173, 307, 440};
    for (int i = 0; i < 4; ++i) {
        header_.bullets[i] =
            place<PictureBox>(header_.link_bar, bullet_names[i], QRect(bullet_lefts[i], 10, 11, 11), bullet_picture());
        const int width = i < 3 ? 108 : 38;
        header_.links[i] = place<HyperlinkBox>(header_.link_bar, link_names[i], QRect(link_lefts[i], 4, width, 24));
        header_.links[i]->set_caption(i < 3 ? QStringLiteral("最新软件.加载中..") : QStringLiteral("[更多]"));
    }

    header_.qq_button_1 = place<PictureButton>(header_.header, "超级按钮_客服QQ1", QRect(782, 12, 79, 25));
    header_.qq_button_2 = place<PictureButton>(header_.header, "超级按钮_客服QQ2", QRect(872, 12, 79, 25));
    header_.qq_button_1->set_picture(qq_button_picture());
    header_.qq_button_2->set_picture(qq_button_picture());
}

void MainWindow::build_body() {
    auto* body = place<QGroupBox>(this, "分组框1", QRect(0, 80, 960, 480));
    auto* keyword_group = titled_group(body, "分组框2", QRect(8, 8, 432, 96), QStringLiteral("商业关键字搜索"));
    body_.keyword = place<QLineEdit>(keyword_group, "编辑框1", QRect(8, 24, 416, 32), QStringLiteral("创业"));
    body_.keyword->setFont(body_font());
    body_.keyword->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    search_button_ = place<QPushButton>(keyword_group, "按钮1", QRect(8, 64, 168, 24), QStringLiteral("搜索采集"));
    clear_button_ = place<QPushButton>(keyword_group, "按钮2", QRect(256, 64, 168, 24), QStringLiteral("清空数据"));
    for (QPushButton* button : {search_button_, clear_button_}) {
        button->setFont(body_font());
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* results_group = titled_group(body, "分组框3", QRect(8, 104, 432, 366), QString());
    body_.results = results_view(results_group);
    auto* exact_group = titled_group(body, "分组框4", QRect(440, 8, 184, 462), QStringLiteral("网民搜索的精确关键字"));
    body_.exact = keyword_list(exact_group, "列表框2", QRect(4, 16, 174, 438));
    auto* similar_group =
        titled_group(body, "分组框5", QRect(624, 8, 184, 462), QStringLiteral("网民搜索的类似关键字"));
    body_.similar = keyword_list(similar_group, "列表框1", QRect(4, 16, 174, 438));
    auto* region_group = titled_group(body, "分组框6", QRect(808, 8, 144, 462), QStringLiteral("需求地区排行及需求量"));
    body_.regions = keyword_list(region_group, "列表框3", QRect(4, 16, 60, 438));
    body_.volumes = keyword_list(region_group, "列表框4", QRect(72, 16, 66, 438));

    const search::SearchContext context{body_, settings_.keyword_service_host, [this](const QString& text) {
                                            NormalCursor normal;
                                            hooks_.show_message(text);
                                        }};
    search_ = std::make_unique<search::KeywordSearch>(context);
    collection_ = std::make_unique<collect::CollectionActions>(context, hooks_.choose_export_file, this);
}

void MainWindow::build_footer() {
    header_.footer = place<ShapeBox>(this, "外形框_分割线", QRect(0, 563, 957, 30));
    contact_button_ = place<PictureButton>(header_.footer, "超级按钮_联系我们", QRect(224, 3, 128, 24));
    contact_button_->setText(QStringLiteral("有问题请联系我们"));
    contact_button_->set_picture(contact_picture());
    clock_label_ =
        place<QLabel>(header_.footer, "标签_时间", QRect(768, 3, 184, 24), QStringLiteral("2014年7月6日10时38分17秒"));

    recolour_timer_ = new QTimer(header_.footer);
    recolour_timer_->setObjectName(QStringLiteral("时钟_按钮变色"));
    recolour_timer_->setInterval(200);
    clock_timer_ = new QTimer(header_.footer);
    clock_timer_->setObjectName(QStringLiteral("时钟_时间"));
    clock_timer_->setInterval(1000);
}

void MainWindow::connect_handlers() {
    connect(search_button_, &QPushButton::clicked, this, [this] {
        BusyCursor busy;
        search_->run_search();
    });
    connect(clear_button_, &QPushButton::clicked, this, &MainWindow::clear_results);
    // Queued, so that the list is not emptied by the search while it is still handling the click.
    for (QListWidget* list : {body_.similar, body_.exact})
        connect(
            list, &QListWidget::itemSelectionChanged, this,
            [this, list] {
                BusyCursor busy;
                search_->search_from_list(list);
            },
            Qt::QueuedConnection);
    connect(header_.qq_button_1, &QAbstractButton::clicked, this,
            [this] { qq_contact_.open_chat(settings_.publisher.support_qq_1); });
    connect(header_.qq_button_2, &QAbstractButton::clicked, this,
            [this] { qq_contact_.open_chat(settings_.publisher.support_qq_2); });
    connect(contact_button_, &QAbstractButton::clicked, this, &MainWindow::open_about_window);
    connect(recolour_timer_, &QTimer::timeout, this, &MainWindow::recolour_contact_button);
    connect(clock_timer_, &QTimer::timeout, this, &MainWindow::update_clock);
    recolour_timer_->start();
    clock_timer_->start();

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void MainWindow::update_clock() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local_time{};
    localtime_r(&now, &local_time);
    clock_label_->setText(format_date_time(local_time));
}

void MainWindow::recolour_contact_button() {
    std::uniform_int_distribution<int> component(0, 255);
    QColor colours[3];
    for (QColor& colour : colours) {
        const int red = component(random_);
        const int green = component(random_);
        const int blue = component(random_);
        colour.setRgb(red, green, blue);
    }
    contact_button_->set_caption_colours(colours[0], colours[1], colours[2]);
}

void MainWindow::clear_results() {
    body_.keyword->setText(QString());
    body_.results->setRowCount(0);
    body_.similar->clear();
    body_.exact->clear();
    body_.regions->clear();
    body_.volumes->clear();
}

void MainWindow::open_about_window() {
    publisher::AboutWindow about(settings_.publisher, this);
    about.exec();
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !activated_before_) {
        activated_before_ = true;
        if (hooks_.first_activation)
            hooks_.first_activation();
    }
    return QWidget::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    collection_->stop_batch();
    if (hooks_.about_to_be_destroyed)
        hooks_.about_to_be_destroyed();
}
