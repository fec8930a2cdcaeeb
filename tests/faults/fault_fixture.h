#pragma once

#include "app/main_window.h"
#include "header_outcome.h"
#include "publisher/qq_contact.h"
#include "raw_server.h"
#include "search_outcome.h"
#include "transfer_limits_guard.h"
#include "window_reading.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A shown main window whose keyword service, publisher site and QQ service are all one RawServer, healthy
// until a test tells it otherwise. Messages and opened addresses are recorded, not shown or launched.
class FaultTest : public testing::Test {
protected:
    FaultTest();
    ~FaultTest() override;

    // Searches the fault keyword with 按钮1 and returns what that search added to the window.
    SearchOutcome search();
    // Runs the latest-software task on a worker thread, serving its updates here, and returns what it showed.
    HeaderOutcome run_header_task();
    // Answers every request as the stand-in does again, and listens if it had stopped.
    void heal();
    std::string site_url() const { return "http://" + server.host(); }

    // The body's controls still take input, and 按钮2 empties the keyword, the rows and the lists.
    void expect_window_usable_and_clearable();
    // The header was laid out to the window, and its site and more links point at the site.
    void expect_header_laid_out();

    template <typename Control> Control* control(const char* name) const {
        return find_control<Control>(window.get(), name);
    }

    RawServer server;
    publisher::QqContact qq_contact;
    QStringList messages;
    std::vector<QUrl> opened;
    std::unique_ptr<app::MainWindow> window;
};
