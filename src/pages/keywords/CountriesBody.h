#pragma once

#include "pages/keywords/CountriesModel.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace velmora {
class ActionRunner;
class MainStore;
} // namespace velmora

namespace velmora::keywords {

// The Countries page's content for every app's payload: headline, tiles, tracked countries with the
// add menu and remove buttons, insight cards, the scan panel and the grid of searches by country.
// The filter, the last action's error and the running actions survive new payloads; the filter is
// cleared when the page's apps change.
class CountriesBody final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CountriesBody)

public:
    // Asks whether to stop tracking a country; the dialog's title is given.
    using Confirm = std::function<bool(QWidget *parent, const QString &title)>;

    explicit CountriesBody(MainStore *store, QWidget *parent = nullptr);

    void setApps(const QList<TrackedApp> &apps);
    void setPayloads(const CountriesByApp &all);
    void setFilter(const std::optional<QString> &filter);

    const QList<TrackedApp> &apps() const { return m_apps; }
    const std::optional<QString> &filter() const { return m_filter; }
    const std::optional<QString> &error() const { return m_error; }
    bool busy() const;

    // Posts one named action for the app; the store refreshes after a success, a failure shows its
    // sentence in the tracked countries card.
    void runCountryAction(const QString &action, const TrackedApp &app, const QJsonObject &args);
    // Asks to stop tracking the row's country and removes it when confirmed.
    void askRemove(const StatRow &row);

    Confirm confirm;

private:
    void rebuild();
    void scheduleRebuild();
    QWidget *trackedCard(const QList<TrackedApp> &shown, const QList<StatRow> &rows);
    QWidget *addMenu(const TrackedApp &app);

    ActionRunner *m_actions;
    QList<TrackedApp> m_apps;
    CountriesByApp m_all;
    bool m_loaded = false;
    std::optional<QString> m_filter;
    std::optional<QString> m_error;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    bool m_rebuildQueued = false;
};

} // namespace velmora::keywords
