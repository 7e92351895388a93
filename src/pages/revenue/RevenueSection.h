#pragma once

#include "pages/shared/Page.h"

#include <QWidget>

namespace velmora::revenue {

class RevenueContent;
class RevenueLoader;

// The revenue page of one app or of all apps.
class RevenueSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RevenueSection)

public:
    RevenueSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    RevenueContent *content() const { return m_content; }
    RevenueLoader *loader() const { return m_loader; }

protected:
    void periodChanged() override;

private:
    RevenueContent *m_content;
    RevenueLoader *m_loader = nullptr;
};

} // namespace velmora::revenue
