#pragma once

#include "pages/shared/Page.h"

namespace velmora {
class RemoteLoader;
}

namespace velmora::keywords {

class CountriesBody;

// The Countries page of one app or of every own app: loads "countries" for each app and shows the
// body once every payload is in. A new store generation (after an action) reloads them.
class CountriesSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CountriesSection)

public:
    CountriesSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    CountriesBody *body() const { return m_body; }
    RemoteLoader *loader() const { return m_loader; }

protected:
    void ownAppsChanged() override;

private:
    QList<TrackedApp> pageApps() const;

    CountriesBody *m_body;
    RemoteLoader *m_loader = nullptr;
};

} // namespace velmora::keywords
