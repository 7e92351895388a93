#include "pages/revenue/RevenueSection.h"

#include "pages/revenue/RevenueContent.h"
#include "pages/shared/paying/RevenueLoader.h"
#include "store/MainStore.h"

#include <QVBoxLayout>

namespace velmora::revenue {

RevenueSection::RevenueSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    QVBoxLayout *column = contentColumn();

    const PageContext &ctx = this->context();
    m_content = new RevenueContent(
        [open = ctx.openPage] {
            if (open)
                open(AppSection::churn, std::nullopt);
        },
        this);
    if (MainStore *store = ctx.store) {
        m_loader = new RevenueLoader(*store, this->target().apps, period(), m_content,
                                     [this](const RevenuePage &page) { m_content->setPage(page, this->period()); }, this);
        column->addWidget(m_loader);
    }
}

void RevenueSection::periodChanged()
{
    if (m_loader)
        m_loader->setPeriod(period());
}

} // namespace velmora::revenue
