/*
 * Turns an address into a URL, filters it by kind and hands it to one replaceable handler; an
 * invalid QUrl means that nothing is opened.
 */
#include "widgets/address_opener.h"

#include <QDesktopServices>

namespace widgets {

namespace {

AddressHandler& address_handler() {
    static AddressHandler handler = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return handler;
}

QUrl url_to_open(const QString& address, AddressKind kind) {
    if (kind == AddressKind::email)
        return QUrl(QStringLiteral("mailto:") + address);
    // No scheme is added: "example.com" has none, so it is refused.
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return url;
    return {};
}

} // namespace

void open_address(const QString& address, AddressKind kind) {
    // Without this check an empty e-mail address would become a bare "mailto:" and still be
    // opened.
    if (address.isEmpty())
        return;
    const QUrl url = url_to_open(address, kind);
    if (url.isValid())
        address_handler()(url);
}

// The handler must hold a callable, since calling an empty std::function throws.
void set_address_handler(AddressHandler handler) {
    address_handler() = std::move(handler);
}

} // namespace widgets
