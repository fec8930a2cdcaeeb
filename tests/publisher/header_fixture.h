#pragma once

#include "local_server.h"
#include "patience.h"
#include "png_picture.h"
#include "publisher/header_design.h"
#include "publisher/latest_software.h"
#include "publisher/publisher_settings.h"
#include "publisher/qq_contact.h"
#include "web/charset.h"
#include "widgets/hyperlink_box.h"
#include "widgets/picture_button.h"
#include "window_reading.h"
#include "worker_task.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>

// The header controls in a shown window and a loopback publisher site and QQ service, with the latest-software
// task run to its end on a worker thread while this (the window's) thread serves the task's updates. Opened
// addresses are recorded instead of launched.
class HeaderTest : public testing::Test {
protected:
    HeaderTest() {
        site.http.Get("/plugin.php", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            response.set_content(page_, "text/html; charset=gbk");
        });
        site.http.Get("/pa", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            response.status = 404;
            const auto picture = pictures_.find(request.get_param_value("p"));
            if (picture != pictures_.end()) {
                response.status = 200;
                response.set_content(picture->second, "image/png");
            }
        });
        site.start();
        settings = {"http://" + site.host(), "http://" + site.host(), "111", "222", "111", "help@example.com",
                    "http://example.com/",   "http://example.com/qq"};
        qq_contact = publisher::QqContact("http://" + site.host());
        widgets::set_address_handler([this](const QUrl& url) { opened.push_back(url); });
    }

    ~HeaderTest() override {
        widgets::set_address_handler([](const QUrl&) {});
    }

    void serve_page(const std::string& utf8_page) {
        std::lock_guard lock(mutex_);
        page_ = web::utf8_to_gbk(utf8_page);
    }

    void serve_picture(const std::string& number, std::string bytes) {
        std::lock_guard lock(mutex_);
        pictures_["2:" + number + ":51"] = std::move(bytes);
    }

    // A plain window of the main window's client size holding the header and the footer bar as designed, so
    // that the header task is tested without the rest of the program.
    void open_window(QSize client_size = {959, 593}) {
        window = std::make_unique<QWidget>();
        window->setFixedSize(client_size);
        controls = publisher::build_header(window.get(), settings.support_qq_caption);
        controls.footer = publisher::build_footer_bar(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), patience_ms));
    }

    void run_task() {
        if (!window)
            open_window();
        run_on_worker_serving_events([this] { publisher::load_latest_software(controls, settings, qq_contact); });
    }

    template <typename Control> Control* control(const char* name) const {
        return find_control<Control>(window.get(), name);
    }

    widgets::HyperlinkBox* link(int number) const {
        return control<widgets::HyperlinkBox>(("超级链接框_广告" + std::to_string(number)).c_str());
    }

    static std::string png(QColor colour) { return png_picture(colour, {79, 25}); }

    LocalServer site;
    publisher::PublisherSettings settings;
    publisher::QqContact qq_contact{""};
    std::vector<QUrl> opened;
    std::unique_ptr<QWidget> window;
    publisher::HeaderControls controls;

private:
    std::mutex mutex_;
    std::string page_;
    std::map<std::string, std::string> pictures_;
};
