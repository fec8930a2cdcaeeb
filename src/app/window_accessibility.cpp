/*
 * Finds the window's controls by object name and gives them accessible names, a tab chain and the
 * initial focus. Two tables drive this, so a control renamed elsewhere must be renamed here too,
 * or it is silently passed over.
 */
#include "app/window_accessibility.h"

#include <QAbstractItemView>
#include <QWidget>

#include <utility>

namespace app {

namespace {

// Searches the whole tree below the window, not only direct children; null when no widget has the
// name.
QWidget* control(QWidget* window, const char* name) {
    return window->findChild<QWidget*>(QString::fromUtf8(name));
}

// Controls without a caption, named by their role or by what they do.
constexpr std::pair<const char*, const char*> role_names[] = {
    {"分组框_头部", "页头"},          {"外形框_广告底", "最新软件栏"},  {"图片框1", "最新软件标记"},
    {"图片框2", "最新软件标记"},      {"图片框3", "最新软件标记"},      {"图片框4", "最新软件标记"},
    {"超级按钮_客服QQ1", "QQ客服一"}, {"超级按钮_客服QQ2", "QQ客服二"}, {"分组框1", "关键字查询"},
    {"编辑框1", "关键字输入框"},      {"分组框3", "查询结果区"},        {"超级列表框1", "查询结果"},
    {"列表框2", "精确关键字列表"},    {"列表框1", "类似关键字列表"},    {"列表框3", "需求地区列表"},
    {"列表框4", "需求量列表"},        {"外形框_分割线", "页脚"},
};

// The order here is the tab order, and the first entry also receives the focus.
constexpr const char* reading_order[] = {
    "编辑框1",
    "按钮1",
    "按钮2",
    "超级列表框1",
    "列表框2",
    "列表框1",
    "列表框3",
    "列表框4",
    "超级链接框_网站",
    "超级链接框_广告1",
    "超级链接框_广告2",
    "超级链接框_广告3",
    "超级链接框_广告4",
    "超级按钮_客服QQ1",
    "超级按钮_客服QQ2",
    "超级按钮_联系我们",
};

void set_role_names(QWidget* window) {
    for (const auto& [name, role] : role_names)
        if (QWidget* widget = control(window, name))
            widget->setAccessibleName(QString::fromUtf8(role));
}

void set_reading_tab_order(QWidget* window) {
    // Tab leaves the results view instead of walking its cells.
    if (auto* results = qobject_cast<QAbstractItemView*>(control(window, "超级列表框1")))
        results->setTabKeyNavigation(false);
    QWidget* previous = nullptr;
    for (const char* name : reading_order) {
        QWidget* widget = control(window, name);
        // `previous` stays put when a control is missing, so its neighbours are linked: without
        // 按钮2, Tab goes from 按钮1 to 超级列表框1.
        if (!widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    // The chain starts where reading starts.
    if (QWidget* first = control(window, reading_order[0]))
        first->setFocus();
}

} // namespace

void make_window_accessible(QWidget* window) {
    set_role_names(window);
    set_reading_tab_order(window);
}

} // namespace app
