#include "demand_map/colour_scale.h"
#include "local_server.h"
#include "patience.h"
#include "report_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace {

// The report opened in a real browser, headless Chromium, as a client would open the file sent to them: the
// screenshot must show the map, and the browser must load nothing, not even what a text that slipped through
// the escaping would ask for. A server on loopback answers every request and counts it.
class ReportBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"chromium", "chromium-browser"})
            if (chromium_.isEmpty())
                chromium_ = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (chromium_.isEmpty())
            GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it): the report is not "
                            "opened in a real browser";
        server_.http.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
            ++requests_;
            response.set_content("", "text/plain");
        });
        server_.start();
    }

    // What the browser shows of `html`, saved as `name`, at 1280 x 2000.
    QImage screenshot(const QByteArray& html, const QString& name) {
        const QString page = folder_.filePath(name + QStringLiteral(".html"));
        const QString picture = folder_.filePath(name + QStringLiteral(".png"));
        QFile file(page);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
        file.close();
        QProcess chromium;
        chromium.setProcessChannelMode(QProcess::MergedChannels);
        chromium.start(chromium_,
                       {QStringLiteral("--headless"), QStringLiteral("--disable-gpu"), QStringLiteral("--no-sandbox"),
                        QStringLiteral("--disable-dev-shm-usage"), QStringLiteral("--no-first-run"),
                        QStringLiteral("--disable-extensions"), QStringLiteral("--disable-background-networking"),
                        QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                        QStringLiteral("--hide-scrollbars"), QStringLiteral("--force-device-scale-factor=1"),
                        // No name resolves: a request could reach nothing but the loopback server.
                        QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"),
                        QStringLiteral("--user-data-dir=") + folder_.filePath(name + QStringLiteral("-profile")),
                        QStringLiteral("--window-size=1280,2000"), QStringLiteral("--screenshot=") + picture,
                        QUrl::fromLocalFile(page).toString()});
        if (!chromium.waitForFinished(patience_ms)) {
            chromium.kill();
            chromium.waitForFinished();
            ADD_FAILURE() << "chromium did not finish";
        }
        const QImage shown(picture);
        EXPECT_FALSE(shown.isNull()) << "no screenshot: " << chromium.readAll().toStdString();
        return shown;
    }

    // A page that asks for a picture and a style sheet from the loopback server, first thing in its body.
    QByteArray asking_the_server(QByteArray html) const {
        const QByteArray address = QByteArray::fromStdString(server_.url("/"));
        html.replace("<body>\n", "<body>\n<img src=\"" + address +
                                     "leak.png\" alt=\"\" /><link rel=\"stylesheet\" href=\"" + address +
                                     "leak.css\" />\n");
        return html;
    }

    QString chromium_;
    QTemporaryDir folder_;
    LocalServer server_;
    std::atomic<int> requests_ = 0;
};

// How many pixels of `image` are `colour`, give or take what the browser's colour handling moves.
int pixels_of(const QImage& image, const demand_map::Rgb& colour) {
    int count = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            count += std::abs(qRed(line[x]) - colour.red) <= 3 && std::abs(qGreen(line[x]) - colour.green) <= 3 &&
                     std::abs(qBlue(line[x]) - colour.blue) <= 3;
    }
    return count;
}

TEST_F(ReportBrowserTest, TheMapShowsAndNothingIsLoaded) {
    const QByteArray address = QByteArray::fromStdString(server_.url("/keyword.png"));
    search::Findings found =
        findings(QStringLiteral("创业<img src=\"%1\">").arg(QString::fromUtf8(address)), 100, 50,
                 {QStringLiteral("广东"), QStringLiteral("北京")}, {QStringLiteral("640"), QStringLiteral("30")});
    const QByteArray html =
        report::report_html({QStringLiteral("创业"), provenance(), {report::KeywordSection{found, noon_utc()}}});

    // The probe sees a page that asks: the same page without its policy loads from the server.
    QByteArray unguarded = asking_the_server(html);
    const qsizetype policy = unguarded.indexOf("<meta http-equiv=\"Content-Security-Policy\"");
    ASSERT_GE(policy, 0);
    unguarded.remove(policy, unguarded.indexOf('\n', policy) - policy);
    screenshot(unguarded, QStringLiteral("unguarded"));
    ASSERT_GT(requests_.load(), 0) << "the browser made no request at all: the probe cannot see one";

    requests_ = 0;
    const QImage shown = screenshot(asking_the_server(html), QStringLiteral("report"));
    EXPECT_EQ(requests_.load(), 0);
    ASSERT_FALSE(shown.isNull());
    // The largest volume's tile and the smallest's, in the map's colours: the map is drawn.
    const demand_map::ColourScale scale(640);
    EXPECT_GT(pixels_of(shown, scale.colour_of(640)), 1000);
    EXPECT_GT(pixels_of(shown, scale.colour_of(30)), 1000);
    EXPECT_GT(pixels_of(shown, demand_map::no_data_colour()), 10000);
}

} // namespace
