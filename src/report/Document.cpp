/*
 * Looks up report items by name. Each page scans its items in order, and the document gathers
 * every page's matches, their texts, or the number of the first page that holds the name.
 */
#include "Document.h"

QList<const DocItem *> DocPage::find(const QString &name) const
{
    QList<const DocItem *> out;
    for (const DocItem &it : items)
        if (it.name == name)
            out << &it;
    return out;
}

const DocItem *DocPage::first(const QString &name) const
{
    for (const DocItem &it : items)
        if (it.name == name)
            return &it;
    return nullptr;
}

QList<const DocItem *> Document::find(const QString &name) const
{
    QList<const DocItem *> out;
    for (const DocPage &p : pages)
        out += p.find(name);
    return out;
}

QStringList Document::texts(const QString &name) const
{
    QStringList out;
    for (const DocItem *it : find(name))
        out << it->text;
    return out;
}

int Document::pageOf(const QString &name) const
{
    for (const DocPage &p : pages)
        if (p.first(name))
            return p.number;
    // 0 means no page has an item with that name.
    return 0;
}
