#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// A report read back: it is written as HTML that an XML reader takes too, so the tests see every element, attribute
// and text as a browser's parser does, without a browser.
struct HtmlElement {
    QString name;
    std::map<QString, QString> attributes;
    std::vector<std::unique_ptr<HtmlElement>> children;
    QString text; // all the text inside it, its children's included

    QString attribute(const QString& name) const;
    // Every element inside it (itself included) for which `wanted` holds, in document order.
    std::vector<const HtmlElement*> all(const std::function<bool(const HtmlElement&)>& wanted) const;
    std::vector<const HtmlElement*> all_named(const QString& name) const;
    // The texts of the elements named `name` inside it.
    QStringList texts_of(const QString& name) const;
};

struct HtmlTree {
    std::unique_ptr<HtmlElement> root; // <html>
    QString error;                     // what kept the reader from reading it; empty when it read
};

HtmlTree read_html(const QByteArray& bytes);
