#pragma once

#include "DevService.h"
#include "pages/shared/AppSection.h"
#include "platform/Settings.h"
#include "store/TrackedApp.h"
#include "support/FakeServer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace velmora {
class MainStore;
}

namespace velmora::mutation {

// A page as the window makes it: one section, for the first own app or for every own app.
struct PageCase
{
    const char *name;
    AppSection section;
    bool allApps;
};

// Every page the registry makes, the overview of all apps with them.
const QList<PageCase> &pageCases();

// How one page load went.
struct PageOutcome
{
    bool settled = false; // every load ended (shown or failed) before the time limit
    qint64 milliseconds = 0; // from making the page to its paint done
};

// The development service behind a loopback front that answers its samples, except for one request
// target whose answer a run replaces. A run makes a fresh store on the front (no cache of an earlier
// run), the page on it as the window would, waits until every load has ended, then lays the page out
// whole and paints it.
class MutationRig final
{
public:
    MutationRig();
    ~MutationRig();
    MutationRig(const MutationRig &) = delete;
    MutationRig &operator=(const MutationRig &) = delete;

    // The request targets ("/api/v1/mac/apps/<id>/ratings?period=month") a page asks for when it is
    // made, with their answers kept as the samples to mangle; the targets of the store's start when the
    // page asks for nothing of its own.
    QList<QByteArray> targets(const PageCase &page);
    QByteArray sample(const QByteArray &target) const;

    // Makes the page with `target` answered by `bytes` (none: every sample as it is).
    PageOutcome run(const PageCase &page, const std::optional<std::pair<QByteArray, QByteArray>> &replaced);

private:
    struct Answers;

    QList<QByteArray> requestedTargets() const;
    // The store of the page's runs, made with the tracked apps on the first; each run after is a new
    // identity to it, so it holds no view of an earlier run.
    MainStore &storeFor(const PageCase &page);

    dev::DevService m_service { 0 };
    std::shared_ptr<Answers> m_answers;
    test::FakeServer m_front;
    QTemporaryDir m_data;
    MemorySettings m_settings;
    QList<TrackedApp> m_ownApps;
    QList<QByteArray> m_startTargets;
    std::shared_ptr<std::atomic<int>> m_identity = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<MainStore> m_store;
    const char *m_storePage = nullptr;
};

} // namespace velmora::mutation
