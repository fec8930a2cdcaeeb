#pragma once

#include <string>

namespace publisher {

// The settings that the header links, the QQ buttons and the About window need.
struct PublisherSettings {
    std::string publisher_site_url; // scheme and host
    std::string qq_service_url;     // scheme and host
    std::string support_qq_1;
    std::string support_qq_2;
    std::string support_qq_caption;
    std::string support_email;
    std::string about_site_address;
    std::string about_qq_address;
};

} // namespace publisher
