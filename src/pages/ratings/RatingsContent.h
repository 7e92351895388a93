#pragma once

#include "pages/ratings/RatingsModel.h"
#include "store/OverviewPeriod.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace velmora::ratings {

// The ratings page once its payload is in: the empty state, or the column of cards. Fed again with new
// data, it keeps the picked tile and the app filter.
class RatingsContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RatingsContent)

public:
    explicit RatingsContent(QWidget *parent = nullptr);

    void setPage(const Payload &data, const RatingsParts &parts, OverviewPeriod period);
    const QString &metric() const { return m_metric; }
    void setMetric(const QString &metric);
    const std::optional<QString> &appFilter() const { return m_appFilter; }
    void setAppFilter(const std::optional<QString> &appId);
    // The country the page asks for (the picker shows it); none for every country.
    const std::optional<QString> &pickedCountry() const { return m_country; }
    void setPickedCountry(const std::optional<QString> &country);

    static constexpr int kRatingsSideWidth = 360;

signals:
    // The country picker asked for another country (none: every country).
    void countryPicked(const std::optional<QString> &country);

private:
    void rebuild();
    QWidget *arrivalsRow(const Payload &shown, const QList<TrackedApp> &apps);

    Payload m_data;
    RatingsParts m_parts;
    OverviewPeriod m_period = OverviewPeriod::month;
    QString m_metric = QStringLiteral("new");
    std::optional<QString> m_appFilter;
    std::optional<QString> m_country;
    bool m_loaded = false;
    QVBoxLayout *m_column;
};

} // namespace velmora::ratings
