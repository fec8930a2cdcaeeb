#pragma once

#include "publisher/publisher_settings.h"

#include <QString>

#include <string>

namespace app {

struct AppSettings {
    QString product_title;
    std::string keyword_service_host;
    publisher::PublisherSettings publisher;
};

// The settings this program was built with.
AppSettings built_in_settings();

} // namespace app
