/*
 * Loads revenue data for the churn page and passes it to the content widget. The loader's callback
 * stores the page with the period it was loaded for and asks for a render; render() hands over the
 * two together, so picking another period does not relabel the figures still on screen.
 */
#include "pages/subscribers/ChurnSection.h"

#include "pages/shared/paying/RevenueLoader.h"
#include "pages/subscribers/ChurnContent.h"

#include <QVBoxLayout>

namespace velmora::subscribers {

ChurnSection::ChurnSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
{
    QVBoxLayout *column = contentColumn();
    m_content = new ChurnContent(this);
    // Without a store no loader is made, so periodChanged() does nothing and m_page stays empty.
    if (MainStore *store = this->context().store) {
        m_loader = new paying::RevenueLoader(*store, this->target().apps, period(), m_content,
                                              [this](const paying::RevenuePage &page, OverviewPeriod loadedFor) {
                                                  m_page = page;
                                                  m_pagePeriod = loadedFor;
                                                  requestRender();
                                              },
                                              this);
        column->addWidget(m_loader);
    }
}

void ChurnSection::periodChanged()
{
    if (m_loader)
        m_loader->setPeriod(period());
}

void ChurnSection::render()
{
    // Until a first page has arrived there is nothing to pass on.
    if (m_page)
        m_content->setInput(ChurnInput { *m_page, m_pagePeriod });
}

} // namespace velmora::subscribers
