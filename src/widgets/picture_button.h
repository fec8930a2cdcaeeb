#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

#include <string_view>

namespace widgets {

// A button that shows a picture, replaceable at run time from picture bytes, and a caption whose colour
// depends on its state: normal, pointer over it, input focus.
class PictureButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PictureButton(QWidget* parent = nullptr);

    void set_picture(const QPixmap& picture);
    // Bytes that are no picture Qt can decode leave the current picture; returns whether it changed.
    bool set_picture_bytes(std::string_view bytes);
    const QPixmap& picture() const { return picture_; }

    void set_caption_colours(const QColor& normal, const QColor& hover, const QColor& focus);
    QColor normal_colour() const { return normal_; }
    QColor hover_colour() const { return hover_; }
    QColor focus_colour() const { return focus_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor caption_colour() const;

    QPixmap picture_;
    QColor normal_{Qt::black};
    QColor hover_{Qt::black};
    QColor focus_{Qt::black};
};

} // namespace widgets
