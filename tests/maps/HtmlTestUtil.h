#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

namespace HtmlTest
{

// An element of a parsed page: its name, attributes and text content.
struct Element {
    QString name;
    QMap<QString, QString> attrs;
    QString text;
    QString attr(const char *name) const { return attrs.value(QString::fromLatin1(name)); }
    bool has(const char *name) const { return attrs.contains(QString::fromLatin1(name)); }
};

// Every element of the page in document order, as a browser's parser would build
// them: the page is read back, never compared as text.
inline QList<Element> elements(const QByteArray &html)
{
    QList<Element> out;
    htmlDocPtr doc = htmlReadMemory(html.constData(), int(html.size()), nullptr, "utf-8",
                                    HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    if (!doc)
        return out;
    const auto walk = [&out](auto &&self, xmlNodePtr node) -> void {
        for (xmlNodePtr n = node; n; n = n->next) {
            if (n->type == XML_ELEMENT_NODE) {
                Element e;
                e.name = QString::fromUtf8(reinterpret_cast<const char *>(n->name));
                for (xmlAttrPtr a = n->properties; a; a = a->next) {
                    xmlChar *v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
                    e.attrs.insert(QString::fromUtf8(reinterpret_cast<const char *>(a->name)),
                                   QString::fromUtf8(reinterpret_cast<const char *>(v)));
                    xmlFree(v);
                }
                xmlChar *t = xmlNodeGetContent(n);
                e.text = QString::fromUtf8(reinterpret_cast<const char *>(t));
                xmlFree(t);
                out.append(e);
                self(self, n->children);
            }
        }
    };
    walk(walk, xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
    return out;
}

inline QList<Element> named(const QList<Element> &all, const QString &name, const QString &cls = QString())
{
    QList<Element> out;
    for (const Element &e : all)
        if (e.name == name && (cls.isEmpty() || e.attr("class") == cls))
            out.append(e);
    return out;
}

// One property of an inline style ("left" of "left: 10px; top: 2px" is "10px").
inline QString styleValue(const Element &e, const QString &property)
{
    for (const QString &part : e.attr("style").split(u';')) {
        const qsizetype colon = part.indexOf(u':');
        if (colon > 0 && part.left(colon).trimmed() == property)
            return part.mid(colon + 1).trimmed();
    }
    return QString();
}

} // namespace HtmlTest
