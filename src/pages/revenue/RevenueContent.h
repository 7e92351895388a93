#pragma once

#include "pages/shared/paying/RevenueContentModel.h"
#include "store/OverviewPeriod.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace velmora {
class AppFilterChips;
}

namespace velmora::subscribers {
class CustomerMixSection;
}

namespace velmora::revenue {

class NewPayingSection;
class RevenueTrendCard;
class TableCard;

// The body of the revenue page. The upper half describes every app of the page; below "How they pay"
// the app picked in the app filter. Fed again with new data, it keeps what the user did: the app
// filter, the picked tile, the open customer list, the picks of the new paying customers and the
// show-all flags.
class RevenueContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RevenueContent)

public:
    explicit RevenueContent(std::function<void()> openChurn, QWidget *parent = nullptr);

    void setPage(const RevenuePage &page, OverviewPeriod period);
    const std::optional<QString> &appFilter() const { return m_appFilter; }
    void setAppFilter(const std::optional<QString> &appId);

    RevenueTrendCard *trendCard() const { return m_trend; }
    NewPayingSection *newPaying() const { return m_newPaying; }
    // Shown only while the mix has a customer.
    subscribers::CustomerMixSection *customerMix() const { return m_mix; }
    TableCard *customersCard() const { return m_customers; }

private:
    void rebuildUpper();
    void rebuildLower();
    void clearTransient(QVBoxLayout *layout, const QList<QWidget *> &keep);

    std::function<void()> m_openChurn;
    RevenuePage m_page;
    OverviewPeriod m_period = OverviewPeriod::month;
    std::optional<QString> m_appFilter;

    QVBoxLayout *m_upper;
    QVBoxLayout *m_lower;
    QWidget *m_empty = nullptr;
    RevenueTrendCard *m_trend;
    NewPayingSection *m_newPaying;
    subscribers::CustomerMixSection *m_mix;
    TableCard *m_customers;
};

} // namespace velmora::revenue
