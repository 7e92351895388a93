#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>

namespace velmora {

// Hands out the keys of one keyed list: the first entry with an id keeps it, a later one gets the first
// free "id#2", "id#3", ..., so a list that repeats an id still gives each entry a widget of its own.
// Each id remembers where its search for a free suffix stopped, so a list of n entries costs linear time
// however often one id repeats.
class DistinctKeys final
{
public:
    QString take(const QString &key);

    bool contains(const QString &key) const { return m_taken.contains(key); }
    // The keys handed out, in the order they were taken.
    const QStringList &list() const { return m_list; }
    qsizetype size() const { return m_list.size(); }

private:
    QSet<QString> m_taken;
    QHash<QString, int> m_nextSuffix;
    QStringList m_list;
};

// The distinct keys of `ids`, in their order.
QStringList distinctKeys(const QStringList &ids);

// One key made of several parts, each written after its length, so two different lists of parts never
// give the same key whatever the parts hold: "a-b" + "c" and "a" + "b-c" stay apart, as do parts that
// contain a separator or read like a repeat's key.
QString partsKey(std::initializer_list<QStringView> parts);

} // namespace velmora
