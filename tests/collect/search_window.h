#pragma once

#include "collect/collection_actions.h"
#include "collect/keyword_file.h"
#include "window_search/keyword_search.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

// What the collect and history layers see of the main window: the keyword box, 按钮1, the results view and the
// four lists under their design names, searching the keyword service at `service_host` as the window does
// (按钮1, and a click on a keyword list), with copy, export and batch collection on them.
class SearchWindow : public QWidget {
public:
    struct Hooks {
        search::ShowMessage show_message;
        collect::ChooseExportFile choose_export_file;
        collect::ChooseKeywordFile choose_keyword_file;
        search::SearchCompleted search_completed;
        collect::CollectionActions::Confirm confirm;
        std::function<void()> closing; // after the batch is stopped
    };

    SearchWindow(const std::string& service_host, Hooks hooks);
    ~SearchWindow() override;

    collect::CollectionActions& collection() { return *collection_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    search::SearchControls controls_;
    Hooks hooks_;
    std::unique_ptr<search::KeywordSearch> search_;
    std::unique_ptr<collect::CollectionActions> collection_;
};
