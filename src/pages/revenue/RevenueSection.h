#pragma once

#include "pages/shared/Page.h"
#include "pages/shared/paying/RevenueContentModel.h"

#include <QWidget>

#include <optional>

namespace velmora::paying {
class RevenueLoader;
}
namespace velmora::revenue {

using paying::RevenueLoader;
using paying::RevenuePage;

class RevenueContent;

// What the user chose on the revenue page; it outlives every payload and period.
struct RevenueViewState
{
    std::optional<QString> appFilter; // the app below "How they pay"; one that left the page reads as all
    friend bool operator==(const RevenueViewState &, const RevenueViewState &) = default;
};

// The revenue page of one app or of all apps. One loader for the page's life: a new period keeps the
// last page on screen while it loads.
class RevenueSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RevenueSection)

public:
    RevenueSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    RevenueContent *content() const { return m_content; }
    RevenueLoader *loader() const { return m_loader; }
    const RevenueViewState &viewState() const { return m_view; }
    // What a click on an app chip does.
    void setAppFilter(const std::optional<QString> &appId);

protected:
    void periodChanged() override;
    void ownAppsChanged() override;
    void render() override;

private:
    RevenueContent *m_content;
    RevenueLoader *m_loader = nullptr;
    std::optional<RevenuePage> m_page;
    OverviewPeriod m_pagePeriod = OverviewPeriod::month; // the period the shown page was loaded for
    RevenueViewState m_view;
};

} // namespace velmora::revenue
