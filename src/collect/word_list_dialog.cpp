/*
 * Lets the user edit a list of words as text, one per line, and turns the text back into a list
 * when the dialog is accepted.
 */
#include "collect/word_list_dialog.h"

#include "collect/dialog_controls.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace collect {

// Words keep the order of their first appearance: the lines "b", " a ", "" and "b" give {b, a}.
// Trimming comes before the duplicate test, so words differing only in outer spaces count as one.
QStringList word_lines(const QString& lines) {
    QStringList words;
    for (const QString& line : lines.split(u'\n')) {
        const QString word = line.trimmed();
        if (!word.isEmpty() && !words.contains(word))
            words.append(word);
    }
    return words;
}

std::optional<QStringList> edit_word_list(QWidget* parent, const QString& title, const QString& hint,
                                          const QStringList& words) {
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* explanation = new QLabel(hint);
    explanation->setWordWrap(true);
    auto* lines = named(new QPlainTextEdit(words.join(u'\n')), "words", "每行一个词");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(explanation);
    layout->addWidget(lines, 1);
    layout->addWidget(buttons);
    dialog.resize(360, 420);
    // No value means cancelled, which callers must tell apart from an accepted empty list.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return word_lines(lines->toPlainText());
}

} // namespace collect
