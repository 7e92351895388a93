#pragma once

#include "design/KeyedColumn.h"
#include "pages/ratings/RatingsModel.h"
#include "store/OverviewPeriod.h"

#include <QWidget>

#include <optional>

namespace velmora {
class AppFilterChips;
class GrowthTileRow;
}

namespace velmora::ratings {

class RatingsArrivalsRow;
class Reviews;

// What the user picked on the ratings page; it survives every new payload.
struct RatingsViewState
{
    QString metric = QStringLiteral("new");
    std::optional<QString> appFilter; // an app that left the page reads as every app
    std::optional<QString> country; // the country asked for; none for every country
    friend bool operator==(const RatingsViewState &, const RatingsViewState &) = default;
};

// Everything the page's content draws from.
struct RatingsContentInput
{
    Payload data;
    RatingsParts parts;
    OverviewPeriod period = OverviewPeriod::month; // the period the payload is for
    RatingsViewState state;
    friend bool operator==(const RatingsContentInput &, const RatingsContentInput &) = default;
};

// The ratings page once its payload is in: the empty state, or the column of cards. Each card is made
// once and fed again, so the star filter, the opened reviews and "All" of the countries stay as the
// user left them; the tiles, the chips and the country menu only ask for a change.
class RatingsContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RatingsContent)

public:
    explicit RatingsContent(QWidget *parent = nullptr);

    void setInput(const RatingsContentInput &input);
    const std::optional<RatingsContentInput> &input() const { return m_input; }

    GrowthTileRow *tiles() const;
    AppFilterChips *chips() const;
    RatingsArrivalsRow *arrivalsRow() const;
    Reviews *reviews() const;

signals:
    void metricPicked(const QString &metric);
    void appFilterPicked(const std::optional<QString> &appId);
    // The country picker or a country row asked for another country (none: every country).
    void countryPicked(const std::optional<QString> &country);

private:
    void render(const RatingsContentInput &in);

    std::optional<RatingsContentInput> m_input;
    KeyedWidgets m_blocks;
};

} // namespace velmora::ratings
