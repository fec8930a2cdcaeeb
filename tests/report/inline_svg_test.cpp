/*
 * Feeds small SVG documents to the inliner and checks what comes out as text. One table lists
 * input that is accepted, with the pieces that must survive and those that must vanish; the other
 * lists input that must give no result at all. The split matters: an unwanted element or attribute
 * is removed from a picture that is otherwise kept, while input that is not one whole SVG is
 * refused outright.
 */
#include "report/inline_svg.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using report::inline_svg;

// Wraps a fragment in an XML declaration and an svg root. The root declares the xlink prefix,
// without which the xlink:href case would not be well-formed and would be refused instead of
// filtered.
QByteArray svg(const char* inside) {
    return QByteArrayLiteral(
               R"x(<?xml version="1.0" encoding="UTF-8"?>)x"
               R"x(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">)x") +
           QByteArray(inside) + QByteArrayLiteral("</svg>");
}

// An SVG comes from the program's own writers, but keywords from outside are inside it, and a writer that forgot
// to escape, or a picture of anyone's making, must not reach past the picture.
TEST(InlineSvgTest, OnlyDrawingIsKept) {
    // Elements outside the drawing set go together with their content, but a style element stays
    // as an empty tag. References survive when they point inside the document, as "#tile" or
    // "url(#ramp)", or carry an image as data. In the last style case \72 is the CSS escape for r,
    // so u\72l(x) means url(x) and has to go although the word url is not there to be matched.
    const struct {
        const char* name;
        QByteArray given;
        QStringList kept;
        QStringList dropped;
    } cases[] = {
        {"drawing as it is",
         svg(R"x(<g id="tiles"><title>广东</title><rect x="1" y="2" fill="#081d58"/></g>)x"),
         {QStringLiteral(R"x(<rect x="1" y="2" fill="#081d58"/>)x"), QStringLiteral("<title>广东</title>")},
         {QStringLiteral("<?xml")}},
        {"a script",
         svg(R"x(<script>alert(1)</script><rect/>)x"),
         {QStringLiteral("<rect/>")},
         {QStringLiteral("script"), QStringLiteral("alert")}},
        {"HTML inside a foreignObject",
         svg(R"x(<foreignObject><p xmlns="http://www.w3.org/1999/xhtml">x</p></foreignObject>)x"),
         {},
         {QStringLiteral("foreignObject"), QStringLiteral("<p")}},
        {"an HTML element that would end the SVG in an HTML parser",
         svg(R"x(<p>冒充</p><b>粗</b><rect/>)x"),
         {QStringLiteral("<rect/>")},
         {QStringLiteral("<p"), QStringLiteral("冒充"), QStringLiteral("<b")}},
        {"event attributes",
         svg(R"x(<rect onload="alert(1)" ONCLICK="x" fill="red"/>)x"),
         {QStringLiteral(R"x(<rect fill="red"/>)x")},
         {QStringLiteral("alert"), QStringLiteral("ONCLICK")}},
        {"links out of the picture",
         svg(R"x(<image href="http://127.0.0.1:1/leak.png"/><image xlink:href="//x/y"/><use href="#tile"/>)x"
             R"x(<image href="data:image/png;base64,iVBORw0KGgo="/>)x"),
         {QStringLiteral(R"x(<use href="#tile"/>)x"), QStringLiteral(R"x(href="data:image/png;base64,iVBORw0KGgo=")x")},
         {QStringLiteral("127.0.0.1"), QStringLiteral("//x/y")}},
        {"styles that load",
         svg(R"x(<style>@import url(http://x/a.css);</style><rect style="fill:url( 'http://x/p')"/>)x"
             R"x(<rect fill="url(#ramp)"/><rect style="fill:u\72l(x)"/>)x"),
         {QStringLiteral(R"x(<rect fill="url(#ramp)"/>)x"), QStringLiteral("<style/>")},
         {QStringLiteral("@import"), QStringLiteral("http://x"), QStringLiteral("\\72")}},
        {"escaped text stays text",
         svg(R"x(<text>&lt;/svg&gt;&lt;script&gt;&amp;"'</text>)x"),
         {QStringLiteral("<text>&lt;/svg&gt;&lt;script&gt;&amp;&quot;'</text>")},
         {QStringLiteral("<script")}},
        {"attributes escaped again",
         svg(R"x(<g data-region="&quot;&gt;&lt;script&gt;"/>)x"),
         {QStringLiteral(R"x(data-region="&quot;&gt;&lt;script&gt;")x")},
         {QStringLiteral("<script")}},
    };
    for (const auto& c : cases) {
        const std::optional<QString> inlined = inline_svg(c.given);
        // Has to stop the test, since the lines below dereference the result.
        ASSERT_TRUE(inlined) << c.name;
        // The output must open with the root itself, because an XML declaration has no place
        // inside an HTML page.
        EXPECT_TRUE(inlined->startsWith(QStringLiteral("<svg "))) << c.name << ": " << inlined->toStdString();
        for (const QString& kept : c.kept)
            EXPECT_TRUE(inlined->contains(kept))
                << c.name << ": " << kept.toStdString() << " in " << inlined->toStdString();
        // Searches the whole output, so a dropped piece may not turn up anywhere, not even as
        // text.
        for (const QString& dropped : c.dropped)
            EXPECT_FALSE(inlined->contains(dropped))
                << c.name << ": " << dropped.toStdString() << " in " << inlined->toStdString();
    }
}

TEST(InlineSvgTest, WhatIsNoOneWellFormedSvgIsRefused) {
    // The unescaped case closes svg while text is still open, so the tags do not match. The DTD
    // case is refused although its entity would expand to markup only later. Two roots, or text
    // after the root, break the rule that a document has a single root element, and the html case
    // is well-formed but has the wrong root.
    const struct {
        const char* name;
        QByteArray given;
    } cases[] = {
        {"nothing", QByteArray()},
        {"text unescaped", svg("<text></svg><script>alert(1)</script></text>")},
        {"a DTD with an entity", QByteArrayLiteral(R"x(<!DOCTYPE svg [<!ENTITY a "<script>">]><svg>&a;</svg>)x")},
        {"another root", QByteArrayLiteral("<html><svg/></html>")},
        {"two roots", QByteArrayLiteral("<svg/><svg/>")},
        {"cut short", QByteArrayLiteral("<svg><g>")},
        {"text beside the root", QByteArrayLiteral("<svg/>text")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inline_svg(c.given), std::nullopt) << c.name;
}

} // namespace
