#pragma once

#include "design/KeyedColumn.h"
#include "pages/ratings/RatingsData.h"
#include "pages/ratings/RatingsModel.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QWidget>

#include <optional>

namespace velmora {
class LeadBlockLayout;
}

namespace velmora::ratings {

class ByCountry;

// The arrivals beside a side column of countries, releases and rivals (below them in a narrow window),
// all for the payload under the app filter. Fed again, it keeps each card that stays, and with it "All" of the countries.
class RatingsArrivalsRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RatingsArrivalsRow)

public:
    using Input = RatingsShownInput;

    explicit RatingsArrivalsRow(QWidget *parent = nullptr);

    // An equal input does nothing.
    void setInput(const Input &input);
    ByCountry *byCountry() const;

    static constexpr int kSideWidth = 360;

signals:
    // A country row asked for its country (none: every country).
    void countryPicked(const std::optional<QString> &country);

private:
    Input m_input;
    bool m_fed = false;
    LeadBlockLayout *m_layout;
    QWidget *m_arrivals;
    QWidget *m_sideColumn;
    KeyedWidgets m_side;
};

} // namespace velmora::ratings
