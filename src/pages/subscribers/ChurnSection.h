#pragma once

#include "pages/shared/Page.h"
#include "pages/shared/paying/RevenueContentModel.h"

#include <optional>

namespace velmora::paying {
class RevenueLoader;
}

namespace velmora::subscribers {

class ChurnContent;

// The churn page of one app or of several apps, on the "revenue" view of the page period. One loader
// for the page's life: a new period keeps the last page on screen while it loads.
class ChurnSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChurnSection)

public:
    ChurnSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    ChurnContent *content() const { return m_content; }
    paying::RevenueLoader *loader() const { return m_loader; }

protected:
    void periodChanged() override;
    void render() override;

private:
    ChurnContent *m_content;
    paying::RevenueLoader *m_loader = nullptr;
    std::optional<paying::RevenuePage> m_page;
    OverviewPeriod m_pagePeriod = OverviewPeriod::month;
};

} // namespace velmora::subscribers
