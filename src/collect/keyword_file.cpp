/*
 * Reads a keyword file into a list or refuses it with a message ready to show. The checks run from
 * the cheapest to the dearest: the path, opening, reading, the size, and last the decoding, which
 * web::keywords_from_file_bytes does. A refusal carries no keywords, so a caller has to look at it
 * before taking an empty list for an empty file.
 */
#include "collect/keyword_file.h"

#include "web/keyword_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <variant>

namespace collect {

namespace {

KeywordFile refused(const QString& path, const QString& reason) {
    return {{},
            QStringLiteral("无法导入文件“") + QDir::toNativeSeparators(path) + QStringLiteral("”：") + reason +
                QStringLiteral("。")};
}

QString failure_reason(web::TextFileFailure failure) {
    switch (failure) {
    case web::TextFileFailure::not_text:
        return QStringLiteral("这不是文本文件（含有空字节）");
    case web::TextFileFailure::undecodable:
        return QStringLiteral("无法识别文件的编码，请保存为 UTF-8、UTF-16 或 GBK（ANSI）编码的文本");
    }
    return {};
}

QStringList keyword_list(const std::vector<std::string>& keywords) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(keywords.size()));
    for (const std::string& keyword : keywords)
        list.append(QString::fromStdString(keyword));
    return list;
}

} // namespace

KeywordFile read_keyword_file(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return refused(path, QStringLiteral("文件不存在"));
    if (info.isDir())
        return refused(path, QStringLiteral("这是一个文件夹"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(path, QStringLiteral("无法打开文件，可能没有读取权限（") + file.errorString() + u'）');
    // One byte past the limit tells a larger file without reading it whole.
    const QByteArray bytes = file.read(largest_keyword_file + 1);
    // Checked before the size and the decoding, since a failed read could otherwise pass for a
    // short or empty file.
    if (file.error() != QFileDevice::NoError)
        return refused(path, QStringLiteral("读取失败（") + file.errorString() + u'）');
    // The shift by 20 turns bytes into MB for the message: 16 * 1024 * 1024 becomes 16. A file of
    // exactly the limit is still accepted.
    if (bytes.size() > largest_keyword_file)
        return refused(path, QStringLiteral("文件大于 %1 MB，不像是关键字列表").arg(largest_keyword_file >> 20));
    // suffix() is the part after the last dot, so "list.old.CSV" is read as CSV.
    const bool is_csv = info.suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0;
    const auto read = web::keywords_from_file_bytes(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), is_csv);
    if (const auto* failure = std::get_if<web::TextFileFailure>(&read))
        return refused(path, failure_reason(*failure));
    return {keyword_list(std::get<std::vector<std::string>>(read)), std::nullopt};
}

} // namespace collect
