#include "store/history_use_lock.h"
#include "store/in_use_marker.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class InUseMarkerTest : public testing::Test {
protected:
    // Whether another instance, checking now, would find the file unused.
    bool unused() const {
        return history::while_no_instance_uses(path, [] {});
    }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("history.sqlite"));
    history::InUseMarker marker;
};

TEST_F(InUseMarkerTest, AFileIsInUseFromTheFirstUseUntilReleasedHoweverOftenItIsUsed) {
    ASSERT_TRUE(unused());
    marker.mark_in_use(path);
    EXPECT_FALSE(unused());
    marker.mark_in_use(path);
    marker.release();
    EXPECT_TRUE(unused());
    marker.mark_in_use(path);
    EXPECT_FALSE(unused());
}

// Refused while another instance checks whether the file is unused, it is asked for again at the next use.
TEST_F(InUseMarkerTest, RefusedWhileAnotherInstanceChecksItIsTakenAtTheNextUse) {
    ASSERT_TRUE(history::while_no_instance_uses(path, [this] { marker.mark_in_use(path); }));
    marker.mark_in_use(path);
    EXPECT_FALSE(unused());
}

TEST_F(InUseMarkerTest, ATeamsServerIsNeverMarked) {
    marker.mark_in_use(history::Server{QStringLiteral("host=127.0.0.1 dbname=keywords"), QStringLiteral("王小明"),
                                       QStringLiteral("office-pc"), path});
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

} // namespace
