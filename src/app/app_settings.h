#pragma once

#include "publisher_settings.h"

#include <QString>

#include <string>

struct AppSettings {
    QString product_title;
    std::string keyword_service_host;
    publisher::PublisherSettings publisher;
};

// The settings this program was built with.
AppSettings built_in_settings();
