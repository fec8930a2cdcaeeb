#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace widgets {

// Opens addresses with the system's default handler. Addresses can come from downloaded pages, so only web
// addresses (http, https) are ever opened from a web link, and "mailto:" only for an e-mail link.
enum class AddressKind { web, email };

void open_address(const QString& address, AddressKind kind = AddressKind::web);

// Replaces the default handler (the desktop's), so that tests record instead of launching a browser.
using AddressHandler = std::function<void(const QUrl&)>;
void set_address_handler(AddressHandler handler);

} // namespace widgets
