#pragma once

#include "file_bytes.h"
#include "store/search_record.h"
#include "store/store_failure.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QDateTime>

#include <ostream>
#include <utility>
#include <vector>

// Findings with two similar keywords, one exact keyword and two regions with volumes; the counts as numbers and
// the flag follow the texts, as a search makes them.
search::Findings found(const QString& keyword, const QString& total, const QString& biz, const QString& verdict);

// A keyword of `characters` CJK characters (three bytes each in UTF-8) drawn at random, so that no compression
// brings it under what an index row holds.
QString incompressible_keyword(int characters);

// A write's result for ASSERT_TRUE, with its failure's message when it failed.
testing::AssertionResult succeeded(const history::WriteResult& written);

// Writes the records as searches made at the given times, through a connection of its own.
void store_searches(const QString& path, const std::vector<std::pair<QDateTime, search::Findings>>& searches);

namespace history {
class Store;
}

// What the history dialog's 删除 and 清空 do: counts what goes of the keyword's records (every keyword's when empty)
// of `member` (everyone's when empty), then deletes it.
history::WriteResult remove_records(history::Store& store, const QString& keyword = {}, const QString& member = {});

// Reads the history file through a connection of its own; every keyword's records when `keyword` is empty.
std::vector<history::SearchRecord> stored_records(const QString& path, const QString& keyword = {});

// Runs `statements` on `path` through a plain connection; the first column of the last one's rows.
QStringList run_sql(const QString& path, const QStringList& statements);

namespace history {

// Failures as GoogleTest prints them: the kind and the message.
void PrintTo(const Failure& failure, std::ostream* out);

} // namespace history
