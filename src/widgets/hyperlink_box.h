#pragma once

#include "widgets/address_opener.h"

#include <QLabel>

namespace widgets {

// A caption and an address; a click opens the address, and so does Space once Tab has reached the box.
// With no caption it shows the address itself.
class HyperlinkBox : public QLabel {
    Q_OBJECT

public:
    explicit HyperlinkBox(QWidget* parent = nullptr) : HyperlinkBox(AddressKind::web, parent) {}
    HyperlinkBox(AddressKind kind, QWidget* parent);

    void set_caption(const QString& caption);
    QString caption() const { return caption_; }
    void set_address(const QString& address);
    QString address() const { return address_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void show_text();

    AddressKind kind_;
    QString caption_;
    QString address_;
};

} // namespace widgets
