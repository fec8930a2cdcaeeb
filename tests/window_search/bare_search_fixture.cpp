/*
 * Builds the controls and the search that works on them, with callbacks that append to the
 * fixture's own lists.
 */
#include "bare_search_fixture.h"

namespace {

// The parent goes last, as the Qt widget constructors expect, and it owns the control. The object
// name is what the fixture's readers look up.
template <typename Control, typename... Args> Control* named(QWidget* parent, const char* name, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromUtf8(name));
    return control;
}

} // namespace

BareSearchTest::BareSearchTest() {
    keyword_box = named<QLineEdit>(&window, "编辑框1", QStringLiteral("创业"));
    results = named<QTableWidget>(&window, "超级列表框1", 0, 4);
    search::SearchControls controls{keyword_box,
                                    results,
                                    named<QListWidget>(&window, "列表框1"),
                                    named<QListWidget>(&window, "列表框2"),
                                    named<QListWidget>(&window, "列表框3"),
                                    named<QListWidget>(&window, "列表框4")};
    // The callbacks hold this; keyword_search is the fixture's last member and so is destroyed
    // before the lists they fill.
    keyword_search = std::make_unique<search::KeywordSearch>(
        search::SearchContext{controls, service.host(), [this](const QString& text) { messages << text; },
                              [this](const search::Findings& found) { completed.push_back(found); }});
}
