#pragma once

#include "design/KeyedColumn.h"
#include "design/OncePerTurn.h"
#include "design/Popups.h"
#include "pages/keywords/CountriesModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QSpacerItem;
class QPushButton;
class QVBoxLayout;

namespace velmora {
class ActionRunner;
class AppChipsSlot;
class InsightCard;
class MainStore;
class OverviewHeadline;
class ProgressSpinner;
class TextLabel;
class TileRow;
} // namespace velmora

namespace velmora::keywords {

class CountryGridCard;
class ScanPanel;
class StatTable;

// The Countries page's content for every app's payload: headline, tiles, tracked countries with the
// add menu and remove buttons, insight cards, the scan panel and the grid of searches by country.
// The filter, the last action's error and the running actions survive new payloads; the filter is
// cleared when the page's apps change. The grid card is made once and fed again, so the column the
// user sorted by and the grid's scroll survive every answer, action and busy change. The headline, the
// tiles and the blocks between them and the grid are made once and fed too; rows and cards are kept by
// their keys.
class CountriesBody final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CountriesBody)

public:
    ~CountriesBody() override;

    explicit CountriesBody(MainStore *store, QWidget *parent = nullptr);

    void setApps(const QList<TrackedApp> &apps);
    void setPayloads(const CountriesByApp &all);
    void setFilter(const std::optional<QString> &filter);

    const QList<TrackedApp> &apps() const { return m_apps; }
    const std::optional<QString> &filter() const { return m_filter; }
    const std::optional<QString> &error() const { return m_error; }
    bool busy() const;
    CountryGridCard *gridCard() const { return m_grid; }

    // Posts one named action for the app; the store refreshes after a success, a failure shows its
    // sentence in the tracked countries card.
    void runCountryAction(const QString &action, const TrackedApp &app, const QJsonObject &args);
    // Asks to stop tracking the row's country and removes it when confirmed.
    void askRemove(const StatRow &row);

    // Asks whether to stop tracking a country; tests answer at once.
    ConfirmAsk confirm;

private:
    void render();
    void requestRender();
    void makeDetails();
    void feedTrackedCard(const QList<TrackedApp> &shown, const QList<StatRow> &rows);
    void feedAddMenu(const QList<TrackedApp> &shown);
    void openAddMenu();
    void feedInsights(const QList<TrackedApp> &shown, const QList<StatRow> &rows);
    void feedSummary(const QList<StatRow> &rows);

    ActionRunner *m_actions;
    QList<TrackedApp> m_apps;
    CountriesByApp m_all;
    bool m_loaded = false;
    std::optional<QString> m_filter;
    std::optional<QString> m_error;
    QVBoxLayout *m_layout;
    // Holds the headline, the tiles and the details, once the first payloads came.
    QWidget *m_content = nullptr;
    OverviewHeadline *m_headline = nullptr;
    TileRow *m_tiles = nullptr;
    // The tracked countries card, the insights and the scan panel, made once and fed in place.
    QWidget *m_details = nullptr;
    QHBoxLayout *m_trackedHeader = nullptr;
    // The room between the title and the controls on the right, which the chips take while they show.
    QSpacerItem *m_trackedGap = nullptr;
    std::unique_ptr<AppChipsSlot> m_chips;
    ProgressSpinner *m_spinner = nullptr;
    TextLabel *m_checksRunning = nullptr;
    QPointer<QPushButton> m_add;
    QString m_addFor;
    QStringList m_addCodes;
    TextLabel *m_errorLabel = nullptr;
    TextLabel *m_trackedHeadline = nullptr;
    StatTable *m_table = nullptr;
    QWidget *m_insightRow = nullptr;
    KeyedColumn<InsightCard> m_insights;
    ScanPanel *m_scan = nullptr;
    CountryGridCard *m_grid = nullptr;
    // What the details were last fed.
    struct SummaryInput
    {
        QList<TrackedApp> apps;
        CountriesByApp all;
        std::optional<QString> filter;
        std::optional<QString> error;
        bool busy = false;
        friend bool operator==(const SummaryInput &, const SummaryInput &) = default;
    };
    std::optional<SummaryInput> m_drawn;
    OncePerTurn m_render { this, [this] { render(); } };
};

} // namespace velmora::keywords
