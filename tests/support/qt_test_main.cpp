// main() for test programs that need a QApplication: offscreen unless a platform is chosen explicitly.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Every window a test makes keeps its search history in a folder of this run, never in the user's.
    const QTemporaryDir data_home;
    setenv("XDG_DATA_HOME", data_home.path().toLocal8Bit().constData(), 1);
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
