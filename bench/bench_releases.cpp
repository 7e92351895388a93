// The Releases page: decoding 40 changes that each read 200 searches against the bare parse of the same
// bytes, the picks the page makes of them (linked moves, best and worst, the picked change's moves and
// the searches to watch, the advice), and laying out and painting the page; then the all-apps page fed
// again the same releases or with one app's latest release changed back and forth.
#include "PageBench.h"
#include "pages/ReleasesFixture.h"
#include "pages/releases/ReleasePage.h"
#include "pages/releases/ReleasesAllApps.h"

#include <QDate>

using namespace velmora;
using namespace velmora::releases;

namespace {

// Builds the payload in code as compact JSON, from day and rank formulas without any randomness,
// so every call gives the same bytes. The changes lie 17 days apart: the first is dated 2024-01-08
// with version 2.0, the last, 39 * 17 = 663 days later, 2025-11-01 with version 2.39.
QByteArray releasesBytes()
{
    QJsonArray events;
    const QDate first(2024, 1, 8);
    for (int e = 0; e < 40; ++e) {
        const QDate day = first.addDays(e * 17);
        QJsonObject event = test::releaseEventJson(day.toString(Qt::ISODate), QStringLiteral("2.%1").arg(e));
        // toObject() gives a copy, so the keywords added to it reach the event only through the
        // two inserts after the inner loop.
        QJsonObject impact = event.value(QStringLiteral("impact")).toObject();
        QJsonArray keywords;
        for (int k = 0; k < 200; ++k) {
            // Both ranks stay within 1 to 120, and the different factors for k and e spread the
            // searches over rises, falls and ties. For e = 0, k = 27 goes from 1 + 189 % 120 = 70
            // to 1 + 297 % 120 = 58, while k = 0 stays at 1.
            const int before = 1 + (k * 7 + e) % 120;
            const int after = 1 + (k * 11 + e * 3) % 120;
            // The movement and the delta must agree with the two ranks: a smaller rank is a rise,
            // so 70 to 58 is "up" with a delta of 12. Every ninth search, 23 of the 200, carries a
            // linked word; the others get an empty array.
            QJsonObject keyword { { QStringLiteral("keywordId"), QStringLiteral("k%1").arg(k) },
                                  { QStringLiteral("term"), QStringLiteral("search term %1").arg(k) },
                                  { QStringLiteral("before"), QJsonObject { { QStringLiteral("rank"), before } } },
                                  { QStringLiteral("after"), QJsonObject { { QStringLiteral("rank"), after } } },
                                  { QStringLiteral("movement"), after < before ? QStringLiteral("up") : after > before ? QStringLiteral("down") : QStringLiteral("steady") },
                                  { QStringLiteral("delta"), before - after },
                                  { QStringLiteral("linkedWords"),
                                    k % 9 == 0 ? QJsonArray { QJsonObject { { QStringLiteral("word"), QStringLiteral("term") },
                                                                            { QStringLiteral("field"), QStringLiteral("subtitle") },
                                                                            { QStringLiteral("kind"), QStringLiteral("added") } } }
                                               : QJsonArray {} } };
            keywords.append(keyword);
        }
        impact.insert(QStringLiteral("keywords"), keywords);
        event.insert(QStringLiteral("impact"), impact);
        events.append(event);
    }
    return QJsonDocument(test::releasesPayloadJson(events)).toJson(QJsonDocument::Compact);
}

// Turns a failed decode into an empty optional, the form in which the page cases take their
// decoder.
std::optional<ReleasesPayload> decodedReleases(const QByteArray &bytes)
{
    auto decoded = decodeJson<ReleasesPayload>(bytes);
    return decoded ? std::optional<ReleasesPayload>(std::move(*decoded)) : std::nullopt;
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

// Works out everything from the payload alone. Without a latest release the moves and the watch
// list stay empty and the advice unset.
ReleasePicks releasePicks(const ReleasesPayload &data)
{
    ReleasePicks picks;
    // The payload travels along with the picks because releasePage() gets nothing else to fill the
    // page from.
    picks.data = data;
    picks.linked = linkedMoves(data);
    picks.best = bestLinkedMove(data);
    picks.worst = worstLinkedMove(data);
    if (const auto latest = latestReleaseIndex(data)) {
        const ChangeEvent &event = data.events.at(*latest);
        picks.moves = rankMovesList(event.impact);
        // The ranked moves come first, since the watch list is chosen from them.
        picks.watch = keywordsToWatch(picks.moves);
        picks.advice = releaseAdvice(event);
    }
    return picks;
}

// Hands the page only the payload; the other picks are there for the cost of computing them.
std::unique_ptr<QWidget> releasePage(const ReleasePicks &picks)
{
    TrackedApp app;
    app.id = QStringLiteral("a1");
    app.name = QStringLiteral("Fieldnotes");
    auto page = std::make_unique<ReleasePageView>(app, OpenSection {}, QStringLiteral("Velmora"));
    page->setData(picks.data);
    return page;
}

// Six apps, each with the 40 changes above; in the changed copy the fourth app's latest release has
// another version.
const pagebench::AppsFeeds<ReleasesPayload> &allAppsFeeds()
{
    // Built on the first call and shared from then on, so the factory and the refreshes read the
    // same two copies. A failed decode leaves six empty payloads, and the check for a latest
    // release then guards the edit.
    static const auto feeds = pagebench::appsFeeds(6, decodedReleases(releasesBytes()).value_or(ReleasesPayload {}), 3,
                                                   [](ReleasesPayload &fourth) {
                                                       if (const auto latest = latestReleaseIndex(fourth))
                                                           fourth.events[*latest].version = QStringLiteral("9.9");
                                                   });
    return feeds;
}

void registerReleases()
{
    // The functions form a chain: the decoder's payload goes into releasePicks, whose result goes
    // into releasePage.
    pagebench::registerPage("Releases", releasesBytes(), decodedReleases, releasePicks, releasePage, QSize(1180, 1400));
    pagebench::registerRefreshCases(
        "ReleasesAllApps",
        [] {
            const auto &feeds = allAppsFeeds();
            return std::unique_ptr<QWidget>(std::make_unique<ReleasesAllAppsCards>(feeds.apps, feeds.same, ReleasesAllAppsCards::Open {}));
        },
        [](QWidget &cards, bool changed) {
            const auto &feeds = allAppsFeeds();
            // The cast holds only for the widget made by the factory above.
            static_cast<ReleasesAllAppsCards &>(cards).setData(feeds.apps, changed ? feeds.changed : feeds.same);
        },
        QSize(1180, 900));
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerReleases);
}
