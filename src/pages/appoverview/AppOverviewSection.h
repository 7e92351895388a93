#pragma once

#include "pages/appoverview/AppOverviewBody.h"
#include "pages/shared/Page.h"
#include "pages/shared/overview/AppOverviewData.h"

#include <QPointer>

class QVBoxLayout;

namespace velmora {
template<class Model>
class RemoteView;
}

namespace velmora::allapps {

// One app's overview page: the service's "overview" view for the page's period, drawn by a body that
// is made fresh for every period and fed every reloaded answer of it, while a new store generation
// reruns its task.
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

private:
    void makeLoader();
    void present(const AppOverviewData &data);

    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    RemoteView<AppOverviewData> *m_loader = nullptr;
    QPointer<AppOverviewBody> m_body;
};

} // namespace velmora::allapps
