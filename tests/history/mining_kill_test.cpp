#include "form_field.h"
#include "local_server.h"
#include "mining_fixture.h"
#include "patience.h"
#include "standin_routes.h"
#include "store/mining_records.h"
#include "store_fixture.h"

#include <QProcess>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// The stand-in's keyword service, holding every request for one keyword until opened: a search under way for as
// long as the test likes.
class GatedStandin {
public:
    explicit GatedStandin(std::string held) : held_(std::move(held)) {
        // After the route has answered, before the answer is sent: only then is the form read.
        server_.http.set_post_routing_handler([this](const httplib::Request& request, httplib::Response&) {
            if (standin::form_field(request.body, "word") == held_) {
                std::unique_lock lock(mutex_);
                reached_ = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return open_; });
            }
        });
        standin::add_routes(server_.http, "http://127.0.0.1:1", 1);
        server_.http.set_keep_alive_max_count(1);
        server_.start();
    }

    ~GatedStandin() { open(); }

    std::string host() const { return server_.host(); }

    bool wait_until_reached() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(patience_ms), [this] { return reached_; });
    }

    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    const std::string held_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool open_ = false;
    LocalServer server_;
};

// The child's run: what mining_child.cpp mines.
const QStringList seeds{QStringLiteral("创业"), QStringLiteral("加盟")};
constexpr int depth = 3, limit = 40;

void start_child(QProcess& child, const QString& path, const std::string& host, const QString& mode = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TEST_SERVICE_HOST"), QString::fromStdString(host));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(MINING_CHILD), {path, mode});
}

// The keywords of the history's records, in the order recorded, as one text.
std::string recorded(const QString& path) {
    QStringList keywords;
    for (const history::SearchRecord& record : stored_records(path))
        keywords.append(record.found.keyword);
    return keywords.join(u'、').toStdString();
}

// The keywords the service knows, whose searches are recorded, as one text.
std::string known(QStringList keywords) {
    const QStringList unknown = unknown_graph_keywords();
    keywords.removeIf([&unknown](const QString& keyword) { return unknown.contains(keyword); });
    return keywords.join(u'、').toStdString();
}

// Killed while a search is under way, the program leaves a run whose every searched keyword is in the history;
// the next run goes on from there, and in the end each keyword was recorded once.
TEST(MiningKillTest, AKilledRunLosesAtMostTheSearchUnderWayAndResumesWithEverySearchRecorded) {
    constexpr int searched_before_kill = 9;
    const QStringList expected = expected_mining(seeds, depth, limit);
    ASSERT_GT(expected.size(), searched_before_kill);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    {
        GatedStandin standin(expected[searched_before_kill].toStdString());
        QProcess child;
        start_child(child, path, standin.host());
        ASSERT_TRUE(standin.wait_until_reached());
        child.kill();
        ASSERT_TRUE(child.waitForFinished(patience_ms));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }

    const std::optional<collect::MiningState> kept = history::MiningRecords(path, {}).unfinished_run();
    ASSERT_TRUE(kept);
    QStringList journal;
    for (const collect::MinedKeyword& mined : kept->mined)
        journal.append(mined.found.keyword);
    EXPECT_EQ(journal.join(u'、').toStdString(), expected.mid(0, searched_before_kill).join(u'、').toStdString());
    EXPECT_EQ(recorded(path), known(journal));

    StandinService standin;
    QProcess child;
    start_child(child, path, standin.host(), QStringLiteral("resume"));
    ASSERT_TRUE(child.waitForFinished(patience_ms));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0);
    EXPECT_FALSE(history::MiningRecords(path, {}).unfinished_run());
    EXPECT_EQ(
        run_sql(path, {QStringLiteral("SELECT keyword FROM mining_keywords WHERE searched = 1 ORDER BY position")}),
        expected);
    EXPECT_EQ(recorded(path), known(expected));
}

} // namespace
