#pragma once

#include "pages/listing/WordingSummary.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace velmora::listing {

// The Pairs tab drawn from every app's wording: headline, rule tiles and insight cards, the app
// filter, then each shown app's block.
class WordingPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WordingPage)

public:
    using FilterChanged = std::function<void(const std::optional<QString> &)>;

    explicit WordingPage(QWidget *parent = nullptr);

    void setPayloads(const QList<TrackedApp> &apps, const WordingMap &all, const std::optional<QString> &filter);
    void setFilter(const std::optional<QString> &filter);
    void setFilterChanged(FilterChanged changed) { m_filterChanged = std::move(changed); }
    const std::optional<QString> &filter() const { return m_filter; }

private:
    void rebuild();

    QList<TrackedApp> m_apps;
    WordingMap m_all;
    std::optional<QString> m_filter;
    FilterChanged m_filterChanged;
    QVBoxLayout *m_column;
};

} // namespace velmora::listing
