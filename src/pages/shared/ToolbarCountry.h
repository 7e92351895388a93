#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace velmora {

// The country menu a page puts in the window's toolbar: the shown country, the choices, and what a
// pick does. Equal when the country and the list are; the handler is not compared, so publishing
// again with a new handler is no change.
struct ToolbarCountry
{
    QString current;
    QStringList codes;
    std::function<void(const QString &)> pick;

    friend bool operator==(const ToolbarCountry &a, const ToolbarCountry &b)
    {
        return a.current == b.current && a.codes == b.codes;
    }
};

} // namespace velmora
