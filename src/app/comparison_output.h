#pragma once

#include "trends/comparison.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace app {

// The size of a picture --compare writes, in pixels (a PNG has twice as many each way, for print).
inline constexpr int comparison_width = 960;
inline constexpr int comparison_height = 480;

// The comparison as the file at `path` is to hold, by its suffix: the chart as PNG (which needs a QGuiApplication)
// or SVG, or the table behind it as CSV or a workbook. Nothing when it cannot be made, and in `failure` why.
std::optional<QByteArray> comparison_file_bytes(const trends::Comparison& comparison, const QString& title,
                                                const QString& path, QString& failure);

} // namespace app
