#pragma once

#include "pages/shared/paying/RevenueContentModel.h"
#include "store/OverviewPeriod.h"

#include <QWidget>

class QVBoxLayout;

namespace velmora::revenue {
class TableCard;
}

namespace velmora::subscribers {

// The body of the churn page: who started and stopped paying in the period, drawn again from each
// payload. The "Who stopped" list keeps its show-all flag across payloads.
class ChurnContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChurnContent)

public:
    explicit ChurnContent(QWidget *parent = nullptr);

    void setPage(const revenue::RevenuePage &page, OverviewPeriod period);
    revenue::TableCard *whoStopped() const { return m_whoStopped; }

private:
    void rebuild();

    revenue::RevenuePage m_page;
    OverviewPeriod m_period = OverviewPeriod::month;
    QVBoxLayout *m_layout;
    revenue::TableCard *m_whoStopped;
};

} // namespace velmora::subscribers
