/*
 * Turns a document into a tree in one pass of an XML reader and answers searches on it by walking
 * that tree depth first. The elements found are pointers into the tree, so they are valid only
 * while it lives.
 */
#include "html_tree.h"

#include <QXmlStreamReader>

// An absent attribute gives a null string, so isEmpty() alone does not tell it from an empty one.
QString HtmlElement::attribute(const QString& wanted) const {
    const auto found = attributes.find(wanted);
    return found == attributes.end() ? QString() : found->second;
}

std::vector<const HtmlElement*> HtmlElement::all(const std::function<bool(const HtmlElement&)>& wanted) const {
    std::vector<const HtmlElement*> found;
    if (wanted(*this))
        found.push_back(this);
    // The element itself was tested first, so parents come before their children and the result is
    // in document order.
    for (const auto& child : children)
        for (const HtmlElement* inside : child->all(wanted))
            found.push_back(inside);
    return found;
}

std::vector<const HtmlElement*> HtmlElement::all_named(const QString& wanted) const {
    return all([&wanted](const HtmlElement& element) { return element.name == wanted; });
}

QStringList HtmlElement::texts_of(const QString& wanted) const {
    QStringList texts;
    for (const HtmlElement* element : all_named(wanted))
        texts.append(element->text);
    return texts;
}

HtmlTree read_html(const QByteArray& bytes) {
    HtmlTree tree;
    QXmlStreamReader xml(bytes);
    // Keeps prefixed names as written, so an attribute is looked up as "xlink:href".
    xml.setNamespaceProcessing(false);
    std::vector<HtmlElement*> open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            auto element = std::make_unique<HtmlElement>();
            element->name = xml.qualifiedName().toString();
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                element->attributes[attribute.qualifiedName().toString()] = attribute.value().toString();
            // Taken before the move below empties the unique_ptr. The element itself stays put
            // when its parent's list of children grows.
            HtmlElement* made = element.get();
            if (open.empty())
                tree.root = std::move(element);
            else
                open.back()->children.push_back(std::move(element));
            open.push_back(made);
        } else if (xml.isEndElement()) {
            open.pop_back();
        } else if (xml.isCharacters()) {
            // Adds to every open element: in <p>a<b>c</b>d</p>, p gets "acd" and b gets "c".
            for (HtmlElement* element : open)
                element->text += xml.text();
        }
    }
    // After an error the part read so far stays in the tree, so callers have to look at the error
    // first.
    if (xml.hasError())
        tree.error = xml.errorString() + QStringLiteral(" at line ") + QString::number(xml.lineNumber());
    else if (!tree.root)
        tree.error = QStringLiteral("no element");
    return tree;
}
