#include "app/collection_run.h"

#include "app/binary_output.h"
#include "app/command_history.h"
#include "app/hidden_search.h"
#include "app/mining_table.h"
#include "collect/batch_table.h"
#include "collect/csv_file.h"
#include "collect/export_file.h"
#include "collect/keyword_batch.h"
#include "collect/keyword_file.h"
#include "collect/mining_runner.h"

#include <QDir>
#include <QEventLoop>

#include <memory>

namespace app {

namespace {

using Mode = CommandLine::Mode;

QString counts_text(const search::Findings& found) {
    if (!found.has_row())
        return QStringLiteral("没有找到相关信息");
    return QStringLiteral("昨日百度查询数量 %1，包含明确需求数量 %2，%3").arg(found.total, found.biz, found.verdict);
}

class Run {
public:
    Run(const CommandLine& command, const CommandEnvironment& environment)
        : command_(command), environment_(environment) {
        if (!command.no_history)
            history_ = std::make_unique<CommandHistory>(environment.history_path());
    }

    int collect_file() {
        const collect::KeywordFile file = collect::read_keyword_file(command_.keyword_file);
        if (file.refusal)
            return fail(exit_bad_arguments, *file.refusal);
        if (file.keywords.isEmpty())
            return fail(
                exit_bad_arguments,
                QStringLiteral("关键字文件“%1”中没有关键字。").arg(QDir::toNativeSeparators(command_.keyword_file)));
        return collect(file.keywords);
    }

    int collect_watched() {
        QStringList keywords;
        if (const std::optional<QString> failure =
                history_->watched_not_searched_on(environment_.now().toLocalTime().date(), keywords))
            return fail(exit_history_failed, *failure);
        if (keywords.isEmpty()) {
            say(QStringLiteral("没有需要采集的关键字：关注的关键字今天都已采集，或还没有关注的关键字。"));
            return exit_done;
        }
        return collect(keywords);
    }

    int change_watch_list() {
        const bool watch = command_.mode == Mode::watch;
        const std::optional<QString> failure =
            watch ? history_->watch(command_.keywords, environment_.now()) : history_->unwatch(command_.keywords);
        if (failure)
            return fail(exit_history_failed, *failure);
        say((watch ? QStringLiteral("已关注：") : QStringLiteral("已取消关注：")) + command_.keywords.join(u'、'));
        return exit_done;
    }

    int mine() {
        collect::MiningRunner runner([this](const QString& keyword) { return search_->search(keyword); });
        QObject::connect(&runner, &collect::MiningRunner::keyword_done, [this](const collect::MinedKeyword& mined) {
            const QString source =
                mined.source.isEmpty() ? QString() : QStringLiteral("（来自“%1”）").arg(mined.source);
            say(QStringLiteral("[%1] 第 %2 层 %3%4：%5")
                    .arg(++searched_)
                    .arg(mined.level)
                    .arg(mined.found.keyword, source, counts_text(mined.found)));
            keep(mined.found);
        });
        QEventLoop loop;
        QObject::connect(&runner, &collect::MiningRunner::finished, &loop, &QEventLoop::quit);
        if (!runner.start({command_.keywords, command_.depth, command_.limit, command_.pause_milliseconds}))
            return fail(exit_bad_arguments, QStringLiteral("--mine 后面缺少关键字。"));
        loop.exec();
        return finish(mining_table(runner.run().mined));
    }

private:
    int collect(const QStringList& keywords) {
        collect::KeywordBatch batch([this](const QString& keyword) { return search_->search(keyword); });
        QObject::connect(&batch, &collect::KeywordBatch::keyword_done,
                         [this, &keywords](const search::Findings& found) {
                             say(QStringLiteral("[%1/%2] %3：%4")
                                     .arg(++searched_)
                                     .arg(keywords.size())
                                     .arg(found.keyword, counts_text(found)));
                             keep(found);
                         });
        QEventLoop loop;
        QObject::connect(&batch, &collect::KeywordBatch::finished, &loop, &QEventLoop::quit);
        batch.start(keywords, command_.pause_milliseconds);
        loop.exec();
        return finish(collect::batch_table(batch.records()));
    }

    void keep(const search::Findings& found) {
        opportunities_ += found.opportunity ? 1 : 0;
        without_counts_ += found.has_row() ? 0 : 1;
        if (history_)
            history_->record(found, environment_.now());
    }

    int finish(const QList<QStringList>& table) {
        say(QStringLiteral("完成：采集 %1 个关键字，蕴含商机 %2 个，没有找到相关信息 %3 个。")
                .arg(searched_)
                .arg(opportunities_)
                .arg(without_counts_));
        if (history_)
            if (const std::optional<QString> failure = history_->finish_recording())
                say(*failure + QStringLiteral("部分搜索没有记入历史。"));
        return write_output(collect::csv_file_bytes(table));
    }

    int write_output(const QByteArray& bytes) {
        if (command_.out.isEmpty()) {
            set_binary_mode(environment_.output);
            const bool written =
                std::fwrite(bytes.constData(), 1, size_t(bytes.size()), environment_.output) == size_t(bytes.size()) &&
                std::fflush(environment_.output) == 0;
            return written ? exit_done : fail(exit_output_failed, QStringLiteral("无法写入标准输出。"));
        }
        if (const std::optional<QString> failure = collect::save_export(command_.out, bytes))
            return fail(exit_output_failed, *failure);
        say(QStringLiteral("结果已写入“%1”。").arg(QDir::toNativeSeparators(command_.out)));
        return exit_done;
    }

    int fail(int exit_code, const QString& message) {
        say(message);
        return exit_code;
    }

    void say(const QString& text) const {
        std::fputs((text + u'\n').toLocal8Bit().constData(), environment_.messages);
        std::fflush(environment_.messages);
    }

    const CommandLine& command_;
    const CommandEnvironment& environment_;
    std::unique_ptr<CommandHistory> history_;
    std::unique_ptr<HiddenSearch> search_ = std::make_unique<HiddenSearch>(environment_.service_host);
    int searched_ = 0;
    int opportunities_ = 0;
    int without_counts_ = 0;
};

} // namespace

int run_command(const CommandLine& command, const CommandEnvironment& environment) {
    Run run(command, environment);
    switch (command.mode) {
    case Mode::collect:
        return run.collect_file();
    case Mode::mine:
        return run.mine();
    case Mode::watch:
    case Mode::unwatch:
        return run.change_watch_list();
    case Mode::watched:
        return run.collect_watched();
    case Mode::window:
    case Mode::help:
    case Mode::version:
        break;
    }
    return exit_bad_arguments;
}

} // namespace app
