/*
 * Checks what reaches the clipboard from the results table and the four lists, by Ctrl+C and by
 * context menu, and that a right click on a keyword list entry does nothing else. Each test starts
 * with one finished search and a known text on the clipboard, then compares the clipboard's UTF-8
 * bytes with the text expected of each view.
 */
#include "collect_fixture.h"

#include <QApplication>
#include <QClipboard>

namespace {

// The centre is in viewport coordinates, so clicks and menus have to go to view->viewport(), not
// to the view itself.
QPoint centre_of_row(const QAbstractItemView* view, int row) {
    return view->visualRect(view->model()->index(row, 0)).center();
}

class CopyTest : public CollectTest {
protected:
    CopyTest() {
        window->show();
        click("按钮1");
        // A known old text tells an untouched clipboard from one overwritten with nothing.
        QApplication::clipboard()->setText(QStringLiteral("旧"));
    }

    void press_ctrl_c(QAbstractItemView* view) {
        view->setFocus();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    }
};

TEST_F(CopyTest, CtrlCCopiesTheSelectedRowOrEntry) {
    const struct {
        const char* view;
        int row;
        const char* copied;
    } cases[] = {
        {"超级列表框1", 0, "创业\t100\t50\t蕴含商机"},
        {"列表框3", 1, "广东"},
        {"列表框4", 2, "533"},
    };
    // The texts differ from case to case, so a copy that did nothing would leave the previous text
    // and fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        auto* view = control<QAbstractItemView>(c.view);
        view->setCurrentIndex(view->model()->index(c.row, 0));
        press_ctrl_c(view);
        EXPECT_EQ(clipboard_bytes(), QByteArray(c.copied));
    }
}

TEST_F(CopyTest, CtrlCWithoutSelectionLeavesTheClipboardAlone) {
    for (const char* name : {"超级列表框1", "列表框1", "列表框2", "列表框3", "列表框4"}) {
        SCOPED_TRACE(name);
        press_ctrl_c(control<QAbstractItemView>(name));
        EXPECT_EQ(clipboard_bytes(), QByteArray("旧"));
    }
}

TEST_F(CopyTest, MenuCopiesTheEntryUnderTheMouseOrEverything) {
    // The tab in the keyword has to come out as a space: left as it is, it would split the first
    // cell of the copied row in two.
    type_keyword(QStringLiteral("网\t店"));
    click("按钮1");
    const struct {
        const char* view;
        int row;
        const char* action;
        const char* copied;
    } cases[] = {
        {"超级列表框1", 1, "复制", "网 店\t100\t50\t蕴含商机"},
        {"超级列表框1", 0, "复制全部",
         "关键字\t昨日百度查询数量\t包含明确需求数量\t是否有商业机会\r\n创业\t100\t50\t蕴含商机\r\n网 "
         "店\t100\t50\t蕴含商机"},
        {"列表框1", 1, "复制", "大学生创业"},
        {"列表框1", 0, "复制全部", "创业项目\r\n大学生创业\r\n创业项目"},
        {"列表框2", 1, "复制", "网上创业"},
        {"列表框3", 2, "复制", "上海"},
        {"列表框4", 0, "复制全部", "30\r\n640\r\n533"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " " + c.action);
        // Clears the searches' own requests, so that the check at the end of the loop sees only
        // what the menu caused.
        service.forget_requests();
        auto* view = control<QAbstractItemView>(c.view);
        const QStringList menu = use_context_menu(view->viewport(), centre_of_row(view, c.row), c.action);
        // The results view's menu goes on with the history's entries.
        EXPECT_EQ(menu.mid(0, 4), QStringList({"复制", "复制全部", "", "导出为CSV文件…"}));
        EXPECT_EQ(clipboard_bytes(), QByteArray(c.copied));
        EXPECT_TRUE(service.requests().empty());
    }
}

TEST_F(CopyTest, RightClickOnAKeywordListEntryNeitherSelectsNorSearchesIt) {
    for (const char* name : {"列表框1", "列表框2"}) {
        SCOPED_TRACE(name);
        service.forget_requests();
        auto* list = control<QListWidget>(name);
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, centre_of_row(list, 1));
        // Lets queued events run first, so that a reaction the click merely posted would still be
        // noticed below.
        QCoreApplication::processEvents();
        EXPECT_TRUE(list->selectedItems().isEmpty());
        EXPECT_TRUE(service.requests().empty());
        // A left click still searches the entry.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre_of_row(list, 1));
        // The count starts from forget_requests() above, as the right click added none.
        EXPECT_TRUE(wait_for([this] { return service.requests().size() == 5; }));
    }
}

} // namespace
