#include "pages/subscribers/ChurnSection.h"

#include "pages/shared/paying/RevenueLoader.h"
#include "pages/subscribers/ChurnContent.h"

#include <QVBoxLayout>

namespace velmora::subscribers {

ChurnSection::ChurnSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window's page area scrolls; the page only stacks its content.
    auto *holder = new QWidget(this);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_content = new ChurnContent(holder);
    if (MainStore *store = this->context().store) {
        m_loader = new revenue::RevenueLoader(*store, this->target().apps, period(), m_content,
                                              [this](const revenue::RevenuePage &page) { m_content->setPage(page, this->period()); }, holder);
        holderLayout->addWidget(m_loader);
    }
    layout->addWidget(holder);
}

void ChurnSection::periodChanged()
{
    if (m_loader)
        m_loader->setPeriod(period());
}

} // namespace velmora::subscribers
