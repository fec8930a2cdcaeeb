/*
 * Forms the picture and chat addresses by appending a number to the service address given at
 * construction. load_status_pictures downloads on the calling worker thread and passes the bytes
 * to the buttons' thread, while open_chat hands its address to the widgets' opener.
 */
#include "publisher/qq_contact.h"

#include "publisher/window_thread.h"
#include "web/fetch_bytes.h"
#include "widgets/address_opener.h"
#include "widgets/picture_button.h"

namespace publisher {

namespace {

void show_status_picture(widgets::PictureButton* button, const std::string& picture) {
    // An empty download leaves the button's present picture in place. The lambda may hold
    // `picture` by reference because on_window_thread returns only after it has run.
    if (!picture.empty())
        on_window_thread(button, [button, &picture] { button->set_picture_bytes(picture); });
}

} // namespace

QqContact::QqContact(std::string qq_service_url) : qq_service_url_(std::move(qq_service_url)) {}

std::string QqContact::status_picture_address(const std::string& number) const {
    return qq_service_url_ + "/pa?p=2:" + number + ":51";
}

std::string QqContact::chat_address(const std::string& number) const {
    return qq_service_url_ + "/msgrd?v=3&uin=" + number;
}

void QqContact::load_status_pictures(const std::string& number_1, const std::string& number_2,
                                     widgets::PictureButton* button_1, widgets::PictureButton* button_2) const {
    // Both downloads finish before either button is touched, so a slow second one also delays the
    // first picture.
    const std::string picture_1 = web::fetch_bytes(status_picture_address(number_1));
    const std::string picture_2 = web::fetch_bytes(status_picture_address(number_2));
    show_status_picture(button_1, picture_1);
    show_status_picture(button_2, picture_2);
}

void QqContact::open_chat(const std::string& number) const {
    widgets::open_address(QString::fromStdString(chat_address(number)));
}

} // namespace publisher
