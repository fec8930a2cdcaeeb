#include "demand_map/colour_scale.h"
#include "local_server.h"
#include "patience.h"
#include "report_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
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
        const QString picture = folder_.filePath(name + QStringLiteral(".png"));
        QByteArray said;
        open(html, name, QStringLiteral("--screenshot=") + picture, said);
        const QImage shown(picture);
        EXPECT_FALSE(shown.isNull()) << "no screenshot: " << said.toStdString();
        return shown;
    }

    // The document the browser's own HTML parser made of `html`, once loaded.
    QByteArray dom(const QByteArray& html, const QString& name) {
        QByteArray printed;
        open(html, name, QStringLiteral("--dump-dom"), printed);
        return printed;
    }

    // Opens `html`, saved as `name`, doing `what`; `printed` is what the browser wrote on its standard output.
    void open(const QByteArray& html, const QString& name, const QString& what, QByteArray& printed) {
        const QString page = folder_.filePath(name + QStringLiteral(".html"));
        QFile file(page);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
        file.close();
        QProcess chromium;
        chromium.setProcessChannelMode(QProcess::SeparateChannels);
        chromium.start(chromium_,
                       {QStringLiteral("--headless"), QStringLiteral("--disable-gpu"), QStringLiteral("--no-sandbox"),
                        QStringLiteral("--disable-dev-shm-usage"), QStringLiteral("--no-first-run"),
                        QStringLiteral("--disable-extensions"), QStringLiteral("--disable-background-networking"),
                        QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                        QStringLiteral("--hide-scrollbars"), QStringLiteral("--force-device-scale-factor=1"),
                        QStringLiteral("--no-pdf-header-footer"),
                        // No name resolves: a request could reach nothing but the loopback server.
                        QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"),
                        QStringLiteral("--user-data-dir=") + folder_.filePath(name + QStringLiteral("-profile")),
                        QStringLiteral("--window-size=1280,2000"), what, QUrl::fromLocalFile(page).toString()});
        if (!chromium.waitForFinished(patience_ms)) {
            chromium.kill();
            chromium.waitForFinished();
            ADD_FAILURE() << "chromium did not finish";
        }
        printed = chromium.readAllStandardOutput();
        if (printed.isEmpty())
            printed = chromium.readAllStandardError();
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

// The browser's own parser, not an XML reader: a keyword made to end the map, the figure and the page's elements
// stays text wherever it goes, in the HTML and inside the SVG.
TEST_F(ReportBrowserTest, TheBrowsersParserKeepsHostileKeywordsAsText) {
    const QString hostile =
        QStringLiteral("</text></svg></div></td><script>document.title='x'</script><img src=x onerror=alert(1)>");
    search::Findings found =
        findings(hostile, 100, 50, {hostile, QStringLiteral("广东")}, {QStringLiteral("5"), QStringLiteral("10")});
    found.similar = {hostile};
    const QByteArray html =
        report::report_html({hostile,
                             provenance(),
                             {report::KeywordSection{found, noon_utc()}, report::KeywordSetSection{hostile, {found}}}});
    const QByteArray parsed = dom(html, QStringLiteral("hostile"));
    ASSERT_TRUE(parsed.contains("</html>")) << parsed.toStdString();
    EXPECT_FALSE(parsed.contains("<script")) << parsed.toStdString();
    EXPECT_FALSE(parsed.contains("<img")) << parsed.toStdString();
    // The page as the browser holds it, written out again: its texts escaped as a serializer escapes them.
    QByteArray as_text = hostile.toUtf8();
    as_text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
    EXPECT_TRUE(parsed.contains("<title>" + as_text + "</title>")) << parsed.toStdString();
    EXPECT_TRUE(parsed.contains("<h1>" + as_text + "</h1>")) << parsed.toStdString();
    EXPECT_TRUE(parsed.contains("<li>" + as_text + "</li>")) << parsed.toStdString();
    // The map's texts are still inside the map: its unmatched region, the hostile name, among them.
    const qsizetype map = parsed.indexOf("<svg");
    const qsizetype name = parsed.indexOf("&lt;script&gt;document.title='x'&lt;/script&gt;", map);
    EXPECT_GT(map, 0);
    EXPECT_GT(name, map);
    EXPECT_LT(name, parsed.indexOf("</svg>", map));
    EXPECT_EQ(requests_.load(), 0);
}

// Printed (to PDF, as a client's browser prints it), each section begins a page of its own.
TEST_F(ReportBrowserTest, PrintedEachSectionBeginsAPage) {
    // Three sections that would share one page.
    const report::KeywordSection short_one{findings(QStringLiteral("创业"), 100, 50), noon_utc()};
    const QByteArray html =
        report::report_html({QStringLiteral("创业"), provenance(), {short_one, short_one, short_one}});
    const QString pdf = folder_.filePath(QStringLiteral("printed.pdf"));
    QByteArray said;
    open(html, QStringLiteral("printed"), QStringLiteral("--print-to-pdf=") + pdf, said);
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << said.toStdString();
    const QByteArray bytes = printed.readAll();
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // The page tree's count.
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral(R"(/Count (\d+))")).match(QString::fromLatin1(bytes));
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_EQ(pages.captured(1).toInt(), 3);
    EXPECT_EQ(requests_.load(), 0);
}

} // namespace
