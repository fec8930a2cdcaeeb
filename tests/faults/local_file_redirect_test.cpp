#include "fault_fixture.h"
#include "header_expectations.h"
#include "raw_replies.h"
#include "search_expectations.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// A file holding exactly what the window would show if it were read, so that only a refused redirect gives the
// empty results.
class LocalFileRedirectTest : public FaultTest {
protected:
    ~LocalFileRedirectTest() override { std::filesystem::remove(file); }

    void redirect_every_request_to_a_file_holding(const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        server.respond_with(raw::answer(raw::redirect("file://" + file.string())));
    }

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fault_tests_reply_" + std::to_string(::getpid()));
};

TEST_F(LocalFileRedirectTest, IsNotFollowedBySearchesNorByTheHeaderTask) {
    redirect_every_request_to_a_file_holding(record_utf8());
    EXPECT_EQ(search(), nothing_found());

    redirect_every_request_to_a_file_holding(software_page(software_entries(1, 5)));
    EXPECT_EQ(run_header_task(), header_unchanged());
    expect_header_laid_out();

    heal();
    EXPECT_EQ(search().rows, std::vector<QStringList>{healthy_row()});
    expect_window_usable_and_clearable();
}

} // namespace
