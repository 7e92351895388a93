// The Pairs tab of the Listing page: decoding an app's wording against the bare parse of the same bytes,
// its summary (headline, rule totals, insight cards) over four apps, laying out and painting the tab, and
// feeding it again the same wording or with one family's rank changed back and forth.
#include "PageBench.h"
#include "pages/listing/WordingPage.h"

#include <QCoreApplication>

using namespace velmora;
using namespace velmora::listing;

namespace {

QByteArray wordingBytes()
{
    return pagebench::appSample(QStringLiteral("wording"), QString());
}

std::optional<WordingPayload> decodedWording(const QByteArray &bytes)
{
    auto decoded = decodeJson<WordingPayload>(bytes);
    return decoded ? std::optional<WordingPayload>(std::move(*decoded)) : std::nullopt;
}

QList<TrackedApp> pairsApps()
{
    QList<TrackedApp> apps;
    for (const char *name : { "Fieldnotes", "Crumbs", "Tally", "Lumen" }) {
        TrackedApp app;
        app.id = QString::fromLatin1(name).toLower();
        app.name = QString::fromLatin1(name);
        apps.append(app);
    }
    return apps;
}

// Every app shows the same sample wording.
WordingMap pairsData(const WordingPayload &one)
{
    WordingMap all;
    for (const TrackedApp &app : pairsApps())
        all.insert(app.id, one);
    return all;
}

struct PairsModel
{
    WordingMap all;
    WordingHeadline headline;
    QList<RuleTotal> totals;
    QList<WordingInsight> insights;
};

PairsModel pairsModel(const WordingPayload &one)
{
    PairsModel model { pairsData(one), {}, {}, {} };
    const QList<TrackedApp> apps = pairsApps();
    model.headline = wordingSummary::headline(apps, model.all);
    model.totals = wordingSummary::ruleTotals(apps, model.all);
    model.insights = wordingSummary::insights(apps, model.all);
    return model;
}

std::unique_ptr<QWidget> pairsPage(const WordingMap &all)
{
    auto page = std::make_unique<WordingPage>();
    page->setPayloads(pairsApps(), all, std::nullopt);
    QCoreApplication::sendPostedEvents(); // the tab draws on the next turn
    return page;
}

void registerPairs()
{
    pagebench::registerPage("Pairs", wordingBytes(), decodedWording, pairsModel,
                            [](const PairsModel &model) { return pairsPage(model.all); }, QSize(1180, 1400));

    // The same wording again (a refresh or a sync), or one app's first family with its spelling to use
    // ranked elsewhere and back.
    static const auto feeds = [] {
        const WordingPayload one = decodedWording(wordingBytes()).value_or(WordingPayload {});
        std::pair<WordingMap, WordingMap> both { pairsData(one), pairsData(one) };
        WordingPayload &changed = both.second[pairsApps().at(2).id];
        if (!changed.variantGroups.isEmpty() && !changed.variantGroups.first().variants.isEmpty()) {
            std::optional<qint64> &rank = changed.variantGroups.first().variants.first().rank;
            rank = rank.value_or(0) + 40;
        }
        return both;
    };
    pagebench::registerRefreshCases(
        "Pairs", [] { return pairsPage(feeds().first); },
        [](QWidget &page, bool changed) {
            static const std::pair<WordingMap, WordingMap> data = feeds();
            static_cast<WordingPage &>(page).setPayloads(pairsApps(), changed ? data.second : data.first, std::nullopt);
            QCoreApplication::sendPostedEvents();
        },
        QSize(1180, 1400));
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerPairs);
}
