#pragma once

#include "collect/demand_map_dialog.h"
#include "history/history_jobs.h"
#include "store/history_store.h"
#include "store/store_failure.h"
#include "store/team_server.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace history {

class RecordWriter;

// The newest record of `keyword` (of `member`, when one is given) whose search found regions; none when no record
// of it has any.
ReadResult<std::optional<SearchRecord>> newest_record_with_regions(Store& store, const QString& keyword,
                                                                   const QString& member);

// 需求地图 of one keyword's search `record`, beside `parent`, titled with the search's time.
void show_record_demand_map(const QString& keyword, const SearchRecord& record,
                            const collect::DemandMapDialog::Actions& actions, QWidget* parent);

// 查看「关键字」的需求地图 of the results view's menu: the keyword's newest search that found regions, read by a job
// so that neither the disk nor a team's server holds up the window, and shown beside the window without opening
// 历史与趋势.
class KeywordDemandMap {
public:
    struct Events {
        collect::DemandMapDialog::Actions map_actions;
        std::function<void(const Failure& failure)> failed;
    };

    KeywordDemandMap(Events events, QWidget* window);
    ~KeywordDemandMap();

    // The searches `written_first` was given so far count: the job waits for them on its own thread.
    void open(const HistoryLocation& location, const QString& keyword, std::shared_ptr<RecordWriter> written_first);

private:
    void show(const QString& keyword, const ReadResult<std::optional<SearchRecord>>& newest);

    Events events_;
    QWidget* window_;
    // Where the jobs' answers are handled; destroyed after the jobs have ended, it takes answers still on their way
    // with it.
    QObject on_window_thread_;
    // Last: its thread ends before the members its jobs reach.
    HistoryJobs jobs_;
};

} // namespace history
