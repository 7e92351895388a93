#pragma once

#include "pages/appoverview/AppOverviewBody.h"
#include "pages/shared/Page.h"
#include "pages/shared/overview/AppOverviewData.h"
#include "store/ViewKeys.h"

#include <QPointer>

#include <optional>

class QVBoxLayout;

namespace velmora {
template<class Model>
class RemoteView;
}

namespace velmora::appoverview {

using overview::AppOverviewData;

// One app's overview page: the service's "overview" view for the page's period, drawn by one body that
// takes every answer. A period change gives the one loader its new query: the last period's content
// stays on screen until the new one's arrives, and the body keeps what the user opened in it.
class AppOverviewSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppOverviewSection)

public:
    AppOverviewSection(const PageContext &context, const PageTarget &target, const PageFeed &feed, QWidget *parent = nullptr);
    ~AppOverviewSection() override;

    RemoteView<AppOverviewData> *loader() const { return m_loader; }
    AppOverviewBody *body() const { return m_body; }
    static QString subtitle() { return QStringLiteral("Overview"); }

protected:
    void periodChanged() override;
    void generationChanged() override;
    void render() override;

private:
    ViewQuery query() const;

    QWidget *m_content;
    RemoteView<AppOverviewData> *m_loader = nullptr;
    QPointer<AppOverviewBody> m_body;
    // The answer the loader put on screen last, for the period it was asked for, until it is drawn.
    std::optional<AppOverviewData> m_presented;
    OverviewPeriod m_presentedPeriod = OverviewPeriod::month;
};

} // namespace velmora::appoverview
