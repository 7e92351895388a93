/*
 * Carries revenue data from a loader to the drawn content. A loaded page and its period are
 * stored, then a render is requested, and render() passes both to the content with the app filter.
 * A click on a chip comes back through setAppFilter() and takes the same way. Without a store
 * there is no loader, so no page is drawn.
 */
#include "pages/revenue/RevenueSection.h"

#include "pages/revenue/RevenueContent.h"
#include "pages/shared/paying/RevenueLoader.h"
#include "store/MainStore.h"

#include <QVBoxLayout>

namespace velmora::revenue {

using paying::RevenueLoader;
using paying::RevenuePage;
using paying::RevenuePart;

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
    connect(m_content, &RevenueContent::appFilterPicked, this, &RevenueSection::setAppFilter);
    if (MainStore *store = ctx.store) {
        m_loader = new RevenueLoader(*store, this->target().apps, period(), m_content,
                                     [this](const RevenuePage &page, OverviewPeriod loadedFor) {
                                         // Page and period are stored as a pair: the old page
                                         // stays up while a new period loads, so period() may
                                         // already differ from what is drawn.
                                         m_page = page;
                                         m_pagePeriod = loadedFor;
                                         requestRender();
                                     },
                                     this);
        column->addWidget(m_loader);
    }
}

void RevenueSection::setAppFilter(const std::optional<QString> &appId)
{
    if (m_view.appFilter == appId)
        return;
    m_view.appFilter = appId;
    requestRender();
}

void RevenueSection::periodChanged()
{
    if (m_loader)
        m_loader->setPeriod(period());
}

void RevenueSection::ownAppsChanged()
{
    // Only the all-apps page follows a change of the own apps; a single-app page keeps the apps
    // its loader was given.
    if (m_loader && target().allApps)
        m_loader->setApps(target().apps);
}

void RevenueSection::render()
{
    if (!m_page)
        return;
    std::optional<QString> filter;
    // The pick counts only if a part of this page has that app. m_view keeps it either way, so the
    // pick applies again once a later page has the app.
    for (const RevenuePart &part : m_page->parts) {
        if (m_view.appFilter && part.app.id == *m_view.appFilter)
            filter = m_view.appFilter;
    }
    m_content->setInput(RevenueInput { *m_page, m_pagePeriod, filter });
}

} // namespace velmora::revenue
