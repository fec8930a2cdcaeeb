/*
 * Builds the fixed-size main window and joins its controls to searching, collecting, the history
 * and the word book. A search, typed or picked from a list, runs through search_, and its findings
 * are passed on to history_; collection_ is given the same context. The history's place is worked
 * out from history_choice_ and history_password_ whenever it is asked for, so a change of settings
 * sets those two and then reopens the history. Closing stops the batch and finishes the recording
 * before the last hook runs.
 */
#include "app/main_window.h"

#include "app/busy_cursor.h"
#include "app/date_time_text.h"
#include "app/local_time.h"
#include "app/settings_dialog.h"
#include "app/window_accessibility.h"
#include "collect/collection_actions.h"
#include "history/search_history.h"
#include "publisher/about_window.h"
#include "publisher/header_design.h"
#include "publisher/qq_contact.h"
#include "root_words/lexicon_folder.h"
#include "store/stranded_queues.h"
#include "widgets/app_icon.h"
#include "widgets/chinese_face.h"
#include "widgets/design_pictures.h"
#include "widgets/picture_button.h"
#include "widgets/place.h"
#include "widgets/shape_box.h"
#include "word_book/word_book.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

#include <chrono>
#include <limits>

namespace app {

namespace {

// The client area that a 965 x 620 outer frame leaves.
constexpr QSize client_size(959, 593);

QFont body_font() {
    QFont font = widgets::chinese_face();
    font.setPointSize(9);
    font.setWeight(QFont::Normal);
    return font;
}

// Sets only the background and text colours, on a copy of the view's own palette, so the rest of
// the palette stays and a dark system theme does not reach the entries.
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

    // Only the height is replaced: with a font 15 pixels high an entry is 16, whatever the style
    // would have chosen. The width stays the style's, so long keywords are still measured in full.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), option.fontMetrics.height() + 1};
    }
};

QListWidget* keyword_list(QWidget* parent, const char* name, QRect geometry) {
    auto* list = widgets::place<QListWidget>(parent, name, geometry);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Entries stay in the order they are added.
    list->setSortingEnabled(false);
    list->setFrameShape(QFrame::Box);
    list->setFrameShadow(QFrame::Plain);
    list->setLineWidth(1);
    list->setFont(body_font());
    set_black_on_white(list);
    list->setItemDelegate(new EntryHeightDelegate(list));
    // Lets the view measure one entry and use its size for the others, which fits here because the
    // delegate's height depends on the font alone.
    list->setUniformItemSizes(true);
    return list;
}

QTableWidget* results_view(QWidget* parent) {
    auto* view = widgets::place<QTableWidget>(parent, "超级列表框1", QRect(6, 9, 419, 349), 0, 4);
    view->setHorizontalHeaderLabels({QStringLiteral("关键字"), QStringLiteral("昨日百度查询数量"),
                                     QStringLiteral("包含明确需求数量"), QStringLiteral("是否有商业机会")});
    const int widths[] = {100, 110, 110, 100};
    for (int column = 0; column < 4; ++column)
        view->setColumnWidth(column, widths[column]);
    // The table is never sorted, so a click on a header has nothing to do.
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
    auto* group = widgets::place<QGroupBox>(parent, name, geometry, title);
    group->setFont(body_font());
    return group;
}

} // namespace

// CustomizeWindowHint makes the flags listed here the complete set of title bar parts; leaving out
// the maximise button goes with the fixed size. The settings are copied, but `qq_contact` is kept
// by reference and must outlive the window.
MainWindow::MainWindow(const AppSettings& settings, const publisher::QqContact& qq_contact, Hooks hooks)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      settings_(settings), qq_contact_(qq_contact), hooks_(std::move(hooks)), random_(std::random_device{}()) {
    setObjectName(QStringLiteral("MainWindow"));
    setFixedSize(client_size);
    // The three builders must run before connect_handlers(), which uses the buttons, lists and
    // timers they create and starts the timers.
    build_header(settings);
    build_body();
    build_footer();
    connect_handlers();
    setWindowTitle(settings.product_title);
    setWindowIcon(widgets::app_icon());
    make_window_accessible(this);
    centre_on_screen();
}

// Puts the middle of the client area on the middle of the primary screen's free area. With 1920 x
// 1040 free at (0, 0) the centres are (959, 519) and (479, 296), so the window moves to (480,
// 223). Without a screen it stays where it is.
void MainWindow::centre_on_screen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Defined here and not in the header because the unique_ptr members need the complete types to
// delete their objects.
MainWindow::~MainWindow() = default;

void MainWindow::build_header(const AppSettings& settings) {
    header_ = publisher::build_header(this, settings.publisher.support_qq_caption);
}

// Creates the controls first, then the objects that work on them. Among those the order matters:
// the history needs the saved choice, the word book needs the history, and both the collection and
// the history are given the finished word book.
void MainWindow::build_body() {
    auto* body = widgets::place<QGroupBox>(this, "分组框1", QRect(0, 80, 960, 480));
    auto* keyword_group = titled_group(body, "分组框2", QRect(8, 8, 432, 96), QStringLiteral("商业关键字搜索"));
    body_.keyword = widgets::place<QLineEdit>(keyword_group, "编辑框1", QRect(8, 24, 416, 32), QStringLiteral("创业"));
    body_.keyword->setFont(body_font());
    body_.keyword->setMaxLength(std::numeric_limits<int>::max()); // QLineEdit would stop at 32767 characters
    body_.keyword->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    search_button_ =
        widgets::place<QPushButton>(keyword_group, "按钮1", QRect(8, 64, 168, 24), QStringLiteral("搜索采集"));
    clear_button_ =
        widgets::place<QPushButton>(keyword_group, "按钮2", QRect(256, 64, 168, 24), QStringLiteral("清空数据"));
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

    // The button and list handlers search with a BusyCursor in scope, and a message may come up in
    // the middle of that; the NormalCursor lasts as long as the message is shown.
    const search::ShowMessage show_message = [this](const QString& text) {
        NormalCursor normal;
        hooks_.show_message(text);
    };
    // Read before the history is made, since the location function below uses it and
    // send_waiting() follows at once.
    history_choice_ = hooks_.saved_history_choice();
    // The functions capture `this` and look at the members when called. That lets the location
    // follow a later change of settings, and it lets the last function name collection_, which is
    // still null here: it must not be called before collection_ is made below.
    history_ = std::make_unique<history::SearchHistory>(
        history::HistoryHooks{
            [this] { return location_of(history_choice_, hooks_.history_database(), history_password_); }, show_message,
            hooks_.confirm, hooks_.choose_export_file,
            [this](const QStringList& keywords) { collection_->collect_keywords(keywords); }},
        this);
    // What earlier programs left for a team's server goes now, and 设置… can say what waits for others.
    history_->send_waiting();
    // Shared by the single search and the collection, so both are given the same controls,
    // service, messages and way into the history.
    const search::SearchContext context{body_, settings_.keyword_service_host, show_message,
                                        [this](const search::Findings& found) { history_->record(found); }};
    search_ = std::make_unique<search::KeywordSearch>(context);
    collection_ = std::make_unique<collect::CollectionActions>(context, hooks_.choose_export_file,
                                                               hooks_.choose_keyword_file, hooks_.confirm, this);
    // The history adds its own entries for the row's keyword; the settings entry follows them
    // after a separator.
    collection_->extend_results_menu([this](QMenu& menu, const QString& row_keyword) {
        history_->add_menu_actions(menu, row_keyword);
        menu.addSeparator();
        menu.addAction(QStringLiteral("设置…"), this, &MainWindow::open_settings);
    });
    collection_->extend_keyword_menu([this](QMenu& menu) {
        menu.addSeparator();
        menu.addAction(QStringLiteral("设置…"), this, &MainWindow::open_settings);
    });
    // Passed as a function, so the journal is fetched from history_ when it is wanted and not
    // fixed at this point.
    collection_->keep_mining_runs_in([this] { return history_->mining_journal(); });
    // The lexicon folder is worked out from the program's own folder, not from the current
    // directory, so it does not depend on where the program was started.
    word_book_ = std::make_unique<roots::WordBook>(
        roots::lexicon_folder(QCoreApplication::applicationDirPath().toStdString()), history_->word_list_keeping());
    collection_->use_word_book(*word_book_);
    history_->use_word_book(*word_book_);
}

void MainWindow::build_footer() {
    header_.footer = publisher::build_footer_bar(this);
    contact_button_ =
        widgets::place<widgets::PictureButton>(header_.footer, "超级按钮_联系我们", QRect(224, 3, 128, 24));
    contact_button_->setText(QStringLiteral("有问题请联系我们"));
    contact_button_->set_picture(widgets::contact_picture());
    // A sample date that shows until update_clock() first runs, normally one second after the
    // timer starts.
    clock_label_ = widgets::place<QLabel>(header_.footer, "标签_时间", QRect(768, 3, 184, 24),
                                          QStringLiteral("2014年7月6日10时38分17秒"));

    recolour_timer_ = new QTimer(header_.footer);
    recolour_timer_->setObjectName(QStringLiteral("时钟_按钮变色"));
    // Five new sets of colours a second; the clock below ticks once a second. Both timers belong
    // to the footer and are started in connect_handlers().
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
    // The number is read from settings_ at the click, not when the connection is made.
    connect(header_.qq_button_1, &QAbstractButton::clicked, this,
            [this] { qq_contact_.open_chat(settings_.publisher.support_qq_1); });
    connect(header_.qq_button_2, &QAbstractButton::clicked, this,
            [this] { qq_contact_.open_chat(settings_.publisher.support_qq_2); });
    connect(contact_button_, &QAbstractButton::clicked, this, &MainWindow::open_about_window);
    connect(recolour_timer_, &QTimer::timeout, this, &MainWindow::recolour_contact_button);
    connect(clock_timer_, &QTimer::timeout, this, &MainWindow::update_clock);
    recolour_timer_->start();
    clock_timer_->start();

    // A plain QWidget does not close on Escape as a dialog does. The shortcut works whichever
    // control of the window has the focus, and it goes through closeEvent() like the close button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

// Reads the system clock anew at each tick instead of adding a second, so late or missed ticks do
// not add up.
void MainWindow::update_clock() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    clock_label_->setText(format_date_time(local_time(now)));
}

// Gives the caption three independent random colours, each component from 0 to 255 inclusive.
void MainWindow::recolour_contact_button() {
    std::uniform_int_distribution<int> component(0, 255);
    QColor colours[3];
    for (QColor& colour : colours) {
        // Separate statements fix the order of the draws; as arguments of one call they could be
        // evaluated in any order.
        const int red = component(random_);
        const int green = component(random_);
        const int blue = component(random_);
        colour.setRgb(red, green, blue);
    }
    contact_button_->set_caption_colours(colours[0], colours[1], colours[2]);
}

// Empties the controls only; what the history has recorded is not touched.
void MainWindow::clear_results() {
    body_.keyword->setText(QString());
    // Removes the rows but keeps the column headers, which QTableWidget::clear() would remove as
    // well.
    body_.results->setRowCount(0);
    body_.similar->clear();
    body_.exact->clear();
    body_.regions->clear();
    body_.volumes->clear();
}

// Collects what is still waiting for a server into one text, then shows the dialog. Three waiting
// records and one set aside give two sentences, "3 次…" and "1 次…"; a count of zero adds none, and
// without a server wait the text begins empty.
void MainWindow::open_settings() {
    QString waiting;
    if (const std::optional<history::RecordWriter::ServerWait> wait = history_->server_wait()) {
        if (wait->records)
            waiting = QStringLiteral("%1 次搜索暂存在本机，等待发送到团队服务器。").arg(wait->records);
        if (wait->set_aside)
            waiting += QStringLiteral("%1 次搜索团队服务器无法接收，留在本机的队列文件中。").arg(wait->set_aside);
        waiting += history::waiting_elsewhere_text(wait->elsewhere);
    }
    auto* dialog = new SettingsDialog({history_choice_, hooks_.history_database(), history_password_, waiting}, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the answer arrives through this signal. Deletion on close is
    // deferred to the event loop, which leaves the dialog readable here; cancelling changes
    // nothing.
    connect(dialog, &QDialog::accepted, this,
            [this, dialog] { use_history_choice(dialog->choice(), dialog->password()); });
    dialog->open();
}

// Takes over a new place or password while the window runs. If neither differs, it returns without
// reopening anything. A new password alone reopens the history but saves nothing, since the
// password is not part of the choice.
void MainWindow::use_history_choice(const HistoryChoice& choice, const QString& password) {
    if (choice == history_choice_ && password == history_password_)
        return;
    if (choice != history_choice_)
        hooks_.keep_history_choice(choice);
    // Both members must be set before reopen(), because the location function given to the history
    // reads them.
    history_choice_ = choice;
    history_password_ = password;
    history_->reopen(collection_->mining());
    history_->send_waiting();
    // Comes after reopen(), as the word book keeps its lists through the history.
    word_book_->read_kept_lists_again();
}

void MainWindow::open_about_window() {
    publisher::AboutWindow about(settings_.publisher, this);
    about.exec();
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !activated_before_) {
        // Set before the hook is called: if the hook opens a window of its own, the activation
        // that follows when it closes does not call it again.
        activated_before_ = true;
        if (hooks_.first_activation)
            hooks_.first_activation();
    }
    // The activation is only observed; QWidget still has to handle it and the other events.
    return QWidget::event(event);
}

// The order matters: the batch is stopped first, so that it adds no more searches while the
// recording is being finished, and the hook comes last because it may end the process.
void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    collection_->stop_batch();
    // The program may end without its destructors: the searches made are written first.
    history_->finish_recording();
    if (hooks_.about_to_be_destroyed)
        hooks_.about_to_be_destroyed();
}

} // namespace app
