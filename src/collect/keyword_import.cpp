/*
 * Adds the keywords of a chosen file to a text box that holds one a line, and returns a report of
 * what was added. Cancelling and a refused file both return nothing, but a refusal has shown its
 * own message by then.
 */
#include "collect/keyword_import.h"

#include "collect/batch_keywords.h"

#include <QPlainTextEdit>
#include <QSet>
#include <QTextCursor>

namespace collect {

namespace {

QString append_keywords(QPlainTextEdit* lines, const QStringList& keywords) {
    const QString text = lines->toPlainText();
    const QStringList present = batch_keywords(text);
    // Holds only what the box had before; repeats within `keywords` are not caught here, as
    // read_keyword_file() leaves them out.
    const QSet<QString> known(present.begin(), present.end());
    QStringList added;
    for (const QString& keyword : keywords)
        if (!known.contains(keyword))
            added.append(keyword);
    if (!added.isEmpty()) {
        QTextCursor end(lines->document());
        end.movePosition(QTextCursor::End);
        // A last line without an end would run into the first new keyword: "a" plus "b" must give
        // two lines, not "ab".
        const bool needs_line_end = !text.isEmpty() && !text.endsWith(u'\n');
        end.insertText((needs_line_end ? QStringLiteral("\n") : QString()) + added.join(u'\n'));
        lines->setTextCursor(end);
    }
    return keywords.isEmpty() ? QStringLiteral("文件中没有关键字")
           : added.isEmpty()  ? QStringLiteral("文件中的关键字都已在列表中")
                              : QStringLiteral("已导入 %1 个关键字").arg(added.size());
}

} // namespace

std::optional<QString> import_keywords(QPlainTextEdit* lines, const KeywordImport& keyword_import) {
    const QString path = keyword_import.choose_file();
    if (path.isEmpty())
        return std::nullopt;
    const KeywordFile file = read_keyword_file(path);
    if (file.refusal) {
        keyword_import.show_message(*file.refusal);
        return std::nullopt;
    }
    return append_keywords(lines, file.keywords);
}

} // namespace collect
