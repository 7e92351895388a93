#pragma once

#include "design/KeyedColumn.h"
#include "pages/shared/paying/RevenueContentModel.h"
#include "store/OverviewPeriod.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace velmora {
class AppFilterChips;
}

namespace velmora::paying {
class CustomerMixSection;
}

namespace velmora::paying {
class MonthChart;
class NewPayingSection;
class RevenueTrendCard;
class TableCard;
}
namespace velmora::revenue {

using paying::MonthChart;
using paying::NewPayingSection;
using paying::RevenuePage;
using paying::RevenueTrendCard;
using paying::TableCard;

// What the revenue page draws: the data, its period and the app picked below "How they pay".
struct RevenueInput
{
    RevenuePage page;
    OverviewPeriod period = OverviewPeriod::month;
    std::optional<QString> appFilter; // an app of the page's parts, else none
    friend bool operator==(const RevenueInput &, const RevenueInput &) = default;
};

// The body of the revenue page. The upper half describes every app of the page; below "How they pay"
// the app picked in the app filter. Every block is made once for its key and kept while the data has
// it, so what the user did inside a block (the picked tile, the open customer list, the picks of the
// new paying customers, the show-all flags, the pointer over a chart) outlives every new input. The app
// filter belongs to the page: a click on a chip only asks for it.
class RevenueContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RevenueContent)

public:
    explicit RevenueContent(std::function<void()> openChurn, QWidget *parent = nullptr);

    // An equal input returns at once.
    void setInput(const RevenueInput &input);
    const RevenueInput &input() const { return m_input; }

    // Null while its key is not shown.
    RevenueTrendCard *trendCard() const;
    NewPayingSection *newPaying() const;
    paying::CustomerMixSection *customerMix() const;
    TableCard *customersCard() const;
    AppFilterChips *appChips() const;
    MonthChart *monthChart() const;
    QWidget *block(const QString &key) const { return m_blocks.find(key); }
    QStringList blockKeys() const { return m_blocks.keys(); }

signals:
    void appFilterPicked(const std::optional<QString> &appId);

private:
    QStringList renderUpper();
    QStringList renderLower();

    std::function<void()> m_openChurn;
    RevenueInput m_input;
    bool m_drawn = false;
    KeyedWidgets m_blocks;
};

} // namespace velmora::revenue
