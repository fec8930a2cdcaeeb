#pragma once

#include <string>

namespace widgets {
class PictureButton;
} // namespace widgets

namespace publisher {

// QQ's public contact-link service: online-status pictures and chats. Stateless.
class QqContact {
public:
    explicit QqContact(std::string qq_service_url);

    // Downloads both status pictures, then puts each one that arrived on its button. Runs on a worker thread;
    // the button updates are carried to the buttons' thread and are in place when this returns.
    void load_status_pictures(const std::string& number_1, const std::string& number_2,
                              widgets::PictureButton* button_1, widgets::PictureButton* button_2) const;
    void open_chat(const std::string& number) const;

    std::string status_picture_address(const std::string& number) const;
    std::string chat_address(const std::string& number) const;

private:
    std::string qq_service_url_;
};

} // namespace publisher
