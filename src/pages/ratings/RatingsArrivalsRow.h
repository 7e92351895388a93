#pragma once

#include "design/KeyedColumn.h"
#include "pages/ratings/RatingsData.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QWidget>

#include <optional>

namespace velmora::ratings {

class ByCountry;

// The arrivals beside a side column of countries, releases and rivals, all for the payload under the
// app filter. Fed again, it keeps each card that stays, and with it "All" of the countries.
class RatingsArrivalsRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RatingsArrivalsRow)

public:
    explicit RatingsArrivalsRow(QWidget *parent = nullptr);

    void setInput(const Payload &shown, const QList<TrackedApp> &apps, OverviewPeriod period);
    ByCountry *byCountry() const;

    static constexpr int kSideWidth = 360;

signals:
    // A country row asked for its country (none: every country).
    void countryPicked(const std::optional<QString> &country);

private:
    Payload m_shown;
    QList<TrackedApp> m_apps;
    OverviewPeriod m_period = OverviewPeriod::month;
    bool m_fed = false;
    QWidget *m_arrivals;
    QWidget *m_sideColumn;
    KeyedWidgets m_side;
};

} // namespace velmora::ratings
