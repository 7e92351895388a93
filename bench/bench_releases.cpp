// The Releases page of the demo's heaviest app, and the releases of all its apps: decoding its changes, each with every search it tracks,
// against the bare parse of the same bytes, the picks the page makes of them (linked moves, best and
// worst, the picked change's moves and the searches to watch, the advice), laying out and painting the
// page, and feeding it again.
#include "PageBench.h"
#include "pages/ReleasesFixture.h"
#include "pages/releases/ReleasePage.h"
#include "pages/releases/ReleasesAllApps.h"

#include <QDate>

using namespace velmora;
using namespace velmora::releases;

namespace {

// The development service's releases of the demo's heaviest app, each with what it did to every search
// the app tracks.
QByteArray releasesBytes()
{
    return pagebench::appSample(QStringLiteral("releases"), QString());
}

// What the page picks out of a payload before it draws.
struct ReleasePicks
{
    ReleasesPayload data;
    std::vector<ReleaseLinkedMove> linked;
    std::optional<ReleaseLinkedMove> best;
    std::optional<ReleaseLinkedMove> worst;
    std::vector<KeywordImpact> moves;
    std::vector<KeywordImpact> watch;
    std::optional<ReleaseAdvice> advice;
};

ReleasePicks releasePicks(const ReleasesPayload &data)
{
    ReleasePicks picks;
    picks.data = data;
    picks.linked = linkedMoves(data);
    picks.best = bestLinkedMove(data);
    picks.worst = worstLinkedMove(data);
    if (const auto latest = latestReleaseIndex(data)) {
        const ChangeEvent &event = data.events.at(*latest);
        picks.moves = rankMovesList(event.impact);
        picks.watch = keywordsToWatch(picks.moves);
        picks.advice = releaseAdvice(event);
    }
    return picks;
}

std::unique_ptr<QWidget> releasePage(const ReleasePicks &picks)
{
    TrackedApp app;
    app.id = QStringLiteral("a1");
    app.name = QStringLiteral("Fieldnotes");
    auto page = std::make_unique<ReleasePageView>(app, OpenSection {}, QStringLiteral("Velmora"));
    page->setData(picks.data);
    return page;
}

// The page of all apps: the heaviest app's releases decoded on the pool, the others' as they came.
struct AllAppsReleases
{
    QList<TrackedApp> apps;
    QHash<QString, ReleasesPayload> data;
};

AllAppsReleases allAppsReleases(const ReleasesPayload &heaviest)
{
    static const QList<ReleasesPayload> others = pagebench::otherAppPayloads(QStringLiteral("releases"), QString(), pagebench::decoded<ReleasesPayload>);
    AllAppsReleases page;
    for (qsizetype i = 0; i <= others.size(); ++i) {
        const TrackedApp app { QStringLiteral("app-%1").arg(i), QStringLiteral("App %1").arg(i) };
        page.apps.append(app);
        page.data.insert(app.id, i == 0 ? heaviest : others.at(i - 1));
    }
    return page;
}

void registerReleases()
{
    pagebench::registerPage("ReleasesAllApps", releasesBytes(), pagebench::decoded<ReleasesPayload>, allAppsReleases, [](const AllAppsReleases &page) {
        return std::make_unique<ReleasesAllAppsCards>(page.apps, page.data, ReleasesAllAppsCards::Open {});
    });
    // The cards of all apps fed again: the same releases, or the heaviest app's latest release with
    // another version.
    const auto allApps = pagebench::equalAndChanged<AllAppsReleases>(
        [] { return allAppsReleases(pagebench::decoded<ReleasesPayload>(releasesBytes()).value()); },
        [](AllAppsReleases &page) {
            ReleasesPayload &first = page.data[page.apps.first().id];
            if (const auto latest = latestReleaseIndex(first))
                first.events[*latest].version = QStringLiteral("9.9");
        });
    pagebench::registerRefreshCases(
        "ReleasesAllApps",
        [allApps] {
            const AllAppsReleases &page = allApps(false);
            return std::unique_ptr<QWidget>(std::make_unique<ReleasesAllAppsCards>(page.apps, page.data, ReleasesAllAppsCards::Open {}));
        },
        [allApps](QWidget &cards, bool changed) {
            const AllAppsReleases &page = allApps(changed);
            static_cast<ReleasesAllAppsCards &>(cards).setData(page.apps, page.data);
        });
    pagebench::registerPage("Releases", releasesBytes(), pagebench::decoded<ReleasesPayload>, releasePicks, releasePage);
    // Fed again: the same payload, or in turn one whose newest change carries another note.
    const auto payloads = pagebench::equalAndChanged<ReleasesPayload>(
        [] { return pagebench::decoded<ReleasesPayload>(releasesBytes()).value(); },
        [](ReleasesPayload &payload) {
            if (!payload.events.empty())
                payload.events.back().note = QStringLiteral("Shipped after a week in review");
        });
    pagebench::registerRefreshCases(
        "Releases", [payloads] { return releasePage(releasePicks(payloads(false))); },
        [payloads](QWidget &page, bool changed) { static_cast<ReleasePageView &>(page).setData(payloads(changed)); });
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerReleases);
}
