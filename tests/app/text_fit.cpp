/*
 * Finds texts too large for the controls that show them. The entry point walks the window's
 * descendants and hands each visible one to the measuring function for its type. That function
 * works out the size the text needs and the size it has, both in logical pixels, and passes them
 * to a shared comparison. The comparison adds a line to the caller's list for each misfit, so an
 * empty list means that every measured text fits.
 */
#include "text_fit.h"

#include "widgets/picture_button.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

namespace {

// The room a group box's frame leaves its title on either side.
constexpr int group_title_margin = 8;

QString misfit(const QWidget* control, const QString& text, QSize needed, QSize available) {
    return QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
        .arg(control->objectName(), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(available.width())
        .arg(available.height());
}

// Either dimension alone makes a misfit, and an exact fit passes: a text of 100x16 fits in 100x20,
// one of 101x16 does not.
void check(QStringList& misfits, const QWidget* control, const QString& text, QSize needed, QSize available) {
    if (text.isEmpty())
        return;
    if (needed.width() > available.width() || needed.height() > available.height())
        misfits << misfit(control, text, needed, available);
}

// The height is that of a full line in this font, whichever characters the text holds.
QSize single_line(const QFontMetrics& metrics, const QString& text) {
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void check_label(QStringList& misfits, const QLabel* label) {
    const QRect room = label->contentsRect();
    const QFontMetrics metrics(label->font());
    // A wrapped text is laid out in the label's width, so it usually shows a misfit by its height.
    // A single word wider than the label still shows by its width.
    const QSize needed = label->wordWrap()
                             ? metrics.boundingRect(room, Qt::TextWordWrap | label->alignment(), label->text()).size()
                             : single_line(metrics, label->text());
    check(misfits, label, label->text(), needed, room.size());
}

void check_push_button(QStringList& misfits, const QPushButton* button) {
    // The size hint's width includes the style's padding around the text. Its height would too, so
    // the font's height is used instead: with a hint of 80x30 and a line of 16, a button of 80x20
    // passes.
    const QSize needed(button->sizeHint().width(), QFontMetrics(button->font()).height());
    check(misfits, button, button->text(), needed, button->size());
}

void check_picture_button(QStringList& misfits, const widgets::PictureButton* button) {
    if (button->text().isEmpty())
        return;
    const QSize text = single_line(QFontMetrics(button->font()), button->text());
    // Widget sizes are in logical pixels, so the picture's must be too: one 48 pixels wide at a
    // device pixel ratio of 2 takes 24, and 28 with the 4 added. Without a picture nothing is
    // added.
    const int picture_room =
        button->picture().isNull() ? 0 : qRound(button->picture().deviceIndependentSize().width()) + 4;
    check(misfits, button, button->text(), {picture_room + text.width(), text.height()}, button->size());
}

void check_group_title(QStringList& misfits, const QGroupBox* group) {
    if (group->title().isEmpty())
        return;
    const QSize text = single_line(QFontMetrics(group->font()), group->title());
    // The margin counts on both sides: a title 60 pixels wide needs 76.
    check(misfits, group, group->title(), {text.width() + 2 * group_title_margin, text.height()}, group->size());
}

void check_column_headers(QStringList& misfits, const QTableWidget* table) {
    const QHeaderView* header = table->horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < table->columnCount(); ++column) {
        // Each column must have a header item, since its text is read without a test for null.
        const QString text = table->horizontalHeaderItem(column)->text();
        const QSize label = single_line(QFontMetrics(header->font()), text);
        // Header sections are not widgets, so a misfit is reported under the table's name with the
        // column's text.
        check(misfits, table, text, {label.width() + 2 * margin, label.height()},
              {header->sectionSize(column), header->height()});
    }
}

} // namespace

QStringList texts_that_do_not_fit(const QWidget* window) {
    QStringList misfits;
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        // Asks whether the control would show if the window did, so the window itself need not be
        // on screen. Controls hidden by themselves or by a parent are skipped.
        if (!control->isVisibleTo(window))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(control))
            check_label(misfits, label);
        else if (const auto* button = qobject_cast<const QPushButton*>(control))
            check_push_button(misfits, button);
        else if (const auto* picture_button = qobject_cast<const widgets::PictureButton*>(control))
            check_picture_button(misfits, picture_button);
        else if (const auto* group = qobject_cast<const QGroupBox*>(control))
            check_group_title(misfits, group);
        else if (const auto* table = qobject_cast<const QTableWidget*>(control))
            check_column_headers(misfits, table);
    }
    return misfits;
}
