/*
 * Turns a comparison into the bytes of one output file, the suffix of the path choosing the
 * format. Table formats come from comparison_rows(), picture formats from one ComparisonPicture
 * that SVG and PNG share. Nothing is written to `path` here.
 */
#include "app/comparison_output.h"

#include "collect/export_file.h"
#include "history/comparison_painting.h"
#include "trends/comparison_svg.h"
#include "trends/comparison_table.h"

#include <QBuffer>
#include <QImage>

namespace app {

std::optional<QByteArray> comparison_file_bytes(const trends::Comparison& comparison, const QString& title,
                                                const QString& path, QString& failure) {
    // Case does not matter: "Trend.CSV" is taken as ".csv".
    const auto ends_with = [&path](const char* suffix) {
        return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
    };
    if (ends_with(".csv") || ends_with(".xlsx")) {
        const std::optional<QByteArray> bytes = collect::values_export_bytes(
            trends::comparison_rows(comparison),
            ends_with(".csv") ? collect::ExportFormat::csv : collect::ExportFormat::xlsx, &failure);
        if (!bytes)
            failure = collect::workbook_failure_message(path, failure);
        return bytes;
    }
    const trends::ComparisonPicture picture = trends::comparison_picture(
        comparison, title, QSizeF(comparison_width, comparison_height), {}, trends::estimated_metrics());
    // PNG is the fallback: "trend.svg" returns here, while "trend.png", "trend.jpg" or a name
    // without a suffix goes on to PNG bytes.
    if (ends_with(".svg"))
        return trends::comparison_svg(picture);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!history::comparison_image(picture).save(&buffer, "PNG")) {
        failure = QStringLiteral("无法生成 PNG 图片。");
        return std::nullopt;
    }
    return bytes;
}

} // namespace app
