#pragma once

#include "publisher/publisher_settings.h"

#include <QDialog>

namespace publisher {

// The disclaimer and the publisher's QQ, e-mail and web contacts.
class AboutWindow : public QDialog {
    Q_OBJECT

public:
    explicit AboutWindow(const PublisherSettings& settings, QWidget* parent = nullptr);
};

} // namespace publisher
