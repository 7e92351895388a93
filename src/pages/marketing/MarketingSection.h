#pragma once

#include "design/RowMerge.h"
#include "pages/marketing/MarketingRecords.h"
#include "pages/shared/Page.h"
#include "store/TrackedApp.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace velmora {
class RemoteLoader;
}

namespace velmora::marketing {

using MarketingPart = AppPart<TrackedApp, Payload>;
using MarketingParts = std::vector<MarketingPart>;

// What the marketing page draws: the payload (one app's own, or several apps' merge), each app's own
// payload when there are several (empty for one app) and the single app (none for several).
struct MarketingPageInput
{
    Payload data;
    MarketingParts parts;
    std::optional<TrackedApp> app;
};

// The content the section hosts. It is built once and fed again with every loaded or reloaded payload,
// so it keeps its own state (filters, picks, folds) across feeds.
class MarketingContent : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarketingContent)

public:
    explicit MarketingContent(QWidget *parent = nullptr) : QWidget(parent) { }

    virtual void setPage(const MarketingPageInput &input) = 0;
    // The window's period changed; the payload itself does not depend on it.
    virtual void setPeriod(overview::OverviewPeriod period) { Q_UNUSED(period); }
};

class MarketingSection;
// Builds the content inside `parent`; the section is there for its context and period.
using MarketingContentFactory = std::function<MarketingContent *(MarketingSection &section, QWidget *parent)>;

// The marketing view of one app, or of several apps merged: loads "marketing" (no query) per app and
// hands the content one page input whenever every app's payload is in.
class MarketingSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarketingSection)

public:
    MarketingSection(PageContext context, PageTarget target, const PageFeed &feed, const MarketingContentFactory &makeContent,
                     QWidget *parent = nullptr);

    MarketingContent *content() const { return m_content; }
    RemoteLoader *remote() const { return m_remote; }

    // One app: its payload unchanged with no parts. Several: a part per app with a payload (apps without
    // one left out) and the merge of those parts, in the apps' order. None while nothing can be drawn.
    static std::optional<MarketingPageInput> pageOf(const QList<TrackedApp> &apps, const QHash<QString, Payload> &models);

protected:
    void periodChanged() override;

private:
    MarketingContent *m_content = nullptr;
    RemoteLoader *m_remote = nullptr;
};

} // namespace velmora::marketing
