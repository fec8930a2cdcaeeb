/*
 * Gathers the constants of settings.h into one AppSettings value; they are matched by position, so
 * their order must follow the struct's members.
 */
#include "app/app_settings.h"

#include "settings.h"

namespace app {

AppSettings built_in_settings() {
    return {QString::fromUtf8(settings::product_title),
            settings::keyword_service_host,
            {settings::publisher_site_url, settings::qq_service_url, settings::support_qq_1, settings::support_qq_2,
             settings::support_qq_caption, settings::support_email, settings::about_site_address,
             settings::about_qq_address}};
}

} // namespace app
