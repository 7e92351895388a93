#include "pages/subscribers/ChurnSection.h"

#include "pages/revenue/RevenueSection.h"
#include "pages/subscribers/ChurnContent.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace velmora::subscribers {

ChurnSection::ChurnSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *holder = new QWidget(scroll);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(24, 20, 24, 24);
    m_content = new ChurnContent(holder);
    if (MainStore *store = this->context().store) {
        m_loader = new revenue::RevenueLoader(*store, this->target().apps, period(), m_content,
                                              [this](const revenue::RevenuePage &page) { m_content->setPage(page, this->period()); }, holder);
        holderLayout->addWidget(m_loader);
    }
    scroll->setWidget(holder);
    layout->addWidget(scroll);
}

void ChurnSection::periodChanged()
{
    if (m_loader)
        m_loader->setPeriod(period());
}

} // namespace velmora::subscribers
