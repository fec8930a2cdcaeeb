#pragma once

#include "keyword_service_stub.h"
#include "window_reading.h"
#include "window_search/keyword_search.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The six controls a search reads and fills, bare under a plain widget with their design names, a keyword
// service stub on loopback, and messages recorded instead of shown. No main window.
class BareSearchTest : public testing::Test {
protected:
    BareSearchTest();

    void search() { keyword_search->run_search(); }
    void type_keyword(const QString& keyword) { keyword_box->setText(keyword); }
    QStringList entries(const char* list_name) const { return list_entries(&window, list_name); }
    QStringList row(int index) const { return results_row(&window, index); }
    int row_count() const { return results->rowCount(); }

    KeywordServiceStub service;
    QWidget window;
    QLineEdit* keyword_box = nullptr;
    QTableWidget* results = nullptr;
    QStringList messages;
    std::vector<search::Findings> completed; // what each completed search handed to its callback
    std::unique_ptr<search::KeywordSearch> keyword_search;
};
