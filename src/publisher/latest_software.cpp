#include "publisher/latest_software.h"

#include "publisher/layout_header.h"
#include "publisher/window_thread.h"
#include "qtext/gbk_text.h"
#include "software_page/latest_software_page.h"
#include "threads/pooled_thread.h"
#include "web/fetch_bytes.h"
#include "widgets/hyperlink_box.h"

namespace publisher {

namespace {

void set_address(widgets::HyperlinkBox* link, const std::string& address) {
    on_window_thread(link, [link, &address] { link->set_address(QString::fromStdString(address)); });
}

void show_link(widgets::HyperlinkBox* link, const SoftwareLink& software) {
    on_window_thread(link, [link, &software] {
        link->set_address(qtext::from_gbk(software.address));
        link->set_caption(qtext::from_gbk(software.title));
        link->resize(software.width, link->height());
    });
}

} // namespace

void load_latest_software(const HeaderControls& controls, const PublisherSettings& settings,
                          const QqContact& qq_contact) {
    const std::string page_address = settings.publisher_site_url + "/plugin.php?id=productrelease";
    set_address(controls.site_link, settings.publisher_site_url + "/forum.php");
    qq_contact.load_status_pictures(settings.support_qq_1, settings.support_qq_2, controls.qq_button_1,
                                    controls.qq_button_2);
    set_address(controls.links[3], page_address);

    const std::vector<std::optional<SoftwareLink>> links = links_to_show(web::fetch_bytes(page_address));
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (links[i])
            show_link(controls.links[i], *links[i]);
    }
    on_window_thread(controls.window, [&controls] { layout_header(controls); });
}

void start_latest_software_task(const HeaderControls& controls, const PublisherSettings& settings,
                                const QqContact& qq_contact) {
    // Never joined: the task blocks only on its own downloads and on updates that the window's thread serves,
    // and the program ends by terminating its process, which takes the thread with it. An exception leaving
    // the thread would end the process; a header that did not load is only a header left as it was.
    threads::PooledThread([controls, settings, &qq_contact] {
        try {
            load_latest_software(controls, settings, qq_contact);
        } catch (...) {
        }
    }).detach();
}

} // namespace publisher
