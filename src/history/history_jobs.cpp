/*
 * Runs posted jobs on the queue's thread against one cached store. Each job first drops a store
 * opened for another place, then opens one if none is left, and is called once, with either the
 * store or the failure.
 */
#include "history/history_jobs.h"

#include "store/history_store.h"

#include <optional>

namespace history {

struct HistoryJobs::Connection {
    std::optional<HistoryLocation> place;
    std::unique_ptr<Store> store;

    // A failed store is of no further use: the next job opens it again, since a server away may be back.
    void run(const HistoryLocation& wanted, const Job& job) {
        // Jobs for places A, A, B open A once, reuse it, then drop it and open B.
        if (store && place != wanted)
            store.reset();
        if (!store) {
            auto opened = std::visit([](const auto& where) { return std::make_unique<Store>(where); }, wanted);
            // The failure belongs to `open`, which ends with this statement, so a job must copy
            // what it wants to keep.
            if (const WriteResult open = open_patiently(*opened); !open)
                return job(nullptr, &open.failure());
            store = std::move(opened);
            place = wanted;
        }
        job(store.get(), nullptr);
        if (!store->is_open())
            store.reset();
    }
};

HistoryJobs::HistoryJobs()
    : connection_(std::make_unique<Connection>()),
      queue_(threads::StopRule::drain, {}, [connection = connection_.get()] { connection->store.reset(); }) {}

HistoryJobs::~HistoryJobs() = default;

void HistoryJobs::post(HistoryLocation place, Job job) {
    queue_.post([connection = connection_.get(), place = std::move(place), job = std::move(job)] {
        connection->run(place, job);
    });
}

} // namespace history
