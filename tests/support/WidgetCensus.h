#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace velmora::test {

// "QWidget#body/QLabel#title": the classes and object names on the way down from below `root` to `widget`.
inline QString widgetPath(const QWidget *root, const QWidget *widget)
{
    QStringList steps;
    for (const QObject *at = widget; at && at != root; at = at->parent()) {
        QString step = QString::fromLatin1(at->metaObject()->className());
        if (!at->objectName().isEmpty())
            step += QLatin1Char('#') + at->objectName();
        steps.prepend(step);
    }
    return steps.join(QLatin1Char('/'));
}

// Records every widget under a root, to tell afterwards which widgets were made and which went:
//
//     WidgetCensus census(page);
//     feed(page, payload);
//     QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
//     QCOMPARE(census.gone(), QStringList());
//     QCOMPARE(census.born(), QStringList());
//
// Widgets are told apart by identity, not by name: a label deleted and made again under the same name
// is both gone and born. A widget is named by the classes and object names on its way down from the root,
// "QWidget#body/QLabel#title". A widget waiting for its deferred delete still counts as present, so
// deliver those first.
class WidgetCensus final
{
public:
    explicit WidgetCensus(QWidget *root) : m_root(root)
    {
        for (QWidget *widget : descendants())
            m_recorded.append({ QPointer<QWidget>(widget), pathOf(widget) });
    }

    // The recorded widgets deleted since, or no longer under the root.
    QStringList gone() const
    {
        QStringList names;
        for (const auto &[widget, name] : m_recorded) {
            if (!widget || !isUnderRoot(widget))
                names.append(name);
        }
        return names;
    }

    // The gone widgets whose path names none of `names` (object names such as "#row-b", or "#row-b/" for
    // what was inside it): empty when only those blocks lost widgets.
    QStringList goneOutside(const QStringList &names) const
    {
        QStringList outside;
        for (const QString &path : gone()) {
            if (std::none_of(names.cbegin(), names.cend(), [&](const QString &name) { return path.contains(name); }))
                outside.append(path);
        }
        return outside;
    }

    // The widgets under the root now that were not when recorded.
    QStringList born() const
    {
        QSet<const QWidget *> known;
        for (const auto &recorded : m_recorded) {
            if (recorded.first)
                known.insert(recorded.first.data());
        }
        QStringList names;
        for (QWidget *widget : descendants()) {
            if (!known.contains(widget))
                names.append(pathOf(widget));
        }
        return names;
    }

    QString pathOf(const QWidget *widget) const { return widgetPath(m_root, widget); }

private:
    // A root deleted meanwhile has no widgets left.
    QList<QWidget *> descendants() const { return m_root ? m_root->findChildren<QWidget *>() : QList<QWidget *>(); }

    bool isUnderRoot(const QObject *object) const
    {
        for (const QObject *at = object->parent(); at; at = at->parent()) {
            if (at == m_root)
                return true;
        }
        return false;
    }

    QPointer<QWidget> m_root;
    QList<std::pair<QPointer<QWidget>, QString>> m_recorded;
};

} // namespace velmora::test
