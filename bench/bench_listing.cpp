// The listing pages of every own app of the demo account: Words (the audit of each app's fields),
// Pairs (its spellings and rules) and Recommendations (the heaviest app's angles). Each: decoding the
// heaviest app's answer against the bare parse of the same bytes, what the page works out, the page
// laid out and painted, and fed again.
#include "PageBench.h"
#include "pages/listing/MetadataContent.h"
#include "pages/listing/MetadataSummary.h"
#include "pages/listing/WordingPage.h"
#include "pages/listing/WordingSummary.h"
#include "pages/recommendations/RecommendationsContent.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::listing;

namespace {

// Every own app with its answer: the heaviest decoded on the pool, the others' as they came.
template<class Payload>
struct AllApps
{
    QList<TrackedApp> apps;
    QHash<QString, Payload> all;
};

template<class Payload>
AllApps<Payload> allApps(const QString &view, const Payload &heaviest)
{
    static const QList<Payload> others = pagebench::otherAppPayloads(view, QString(), pagebench::decoded<Payload>);
    AllApps<Payload> page;
    for (qsizetype i = 0; i <= others.size(); ++i) {
        const TrackedApp app { QStringLiteral("app-%1").arg(i), QStringLiteral("App %1").arg(i) };
        page.apps.append(app);
        page.all.insert(app.id, i == 0 ? heaviest : others.at(i - 1));
    }
    return page;
}

const QString kWords = QStringLiteral("metadata");
const QString kPairs = QStringLiteral("wording");

AllApps<AuditPayload> wordsModel(const AuditPayload &heaviest)
{
    AllApps<AuditPayload> page = allApps(kWords, heaviest);
    const VerdictCounts counts = auditSummary::wordCounts(page.apps, page.all);
    benchmark::DoNotOptimize(auditSummary::headlineMetric(counts));
    benchmark::DoNotOptimize(auditSummary::keywordsChars(page.apps, page.all));
    benchmark::DoNotOptimize(auditSummary::insights(page.apps, page.all));
    return page;
}

std::unique_ptr<QWidget> wordsWidget(const AllApps<AuditPayload> &page)
{
    auto content = std::make_unique<MetadataContent>(nullptr);
    content->setPayloads(page.apps, page.all, std::nullopt);
    return content;
}

AllApps<WordingPayload> pairsModel(const WordingPayload &heaviest)
{
    AllApps<WordingPayload> page = allApps(kPairs, heaviest);
    benchmark::DoNotOptimize(wordingSummary::headline(page.apps, page.all));
    benchmark::DoNotOptimize(wordingSummary::ruleTotals(page.apps, page.all));
    benchmark::DoNotOptimize(wordingSummary::insights(page.apps, page.all));
    return page;
}

std::unique_ptr<QWidget> pairsWidget(const AllApps<WordingPayload> &page)
{
    auto content = std::make_unique<WordingPage>();
    content->setPayloads(page.apps, page.all, std::nullopt);
    return content;
}

void registerListing()
{
    const QByteArray words = pagebench::appSample(kWords, QString());
    pagebench::registerPage("Words", words, pagebench::decoded<AuditPayload>, wordsModel, wordsWidget);
    const auto wordsInput = pagebench::equalAndChanged<AllApps<AuditPayload>>([words] { return wordsModel(pagebench::decoded<AuditPayload>(words).value()); },
                                                             [](AllApps<AuditPayload> &page) {
                                                                 AuditPayload &first = page.all[page.apps.first().id];
                                                                 if (!first.sources.isEmpty())
                                                                     first.sources.first().text += QStringLiteral(" more");
                                                             });
    pagebench::registerRefreshCases(
        "Words", [wordsInput] { return wordsWidget(wordsInput(false)); },
        [wordsInput](QWidget &content, bool changed) {
            const AllApps<AuditPayload> &page = wordsInput(changed);
            static_cast<MetadataContent &>(content).setPayloads(page.apps, page.all, std::nullopt);
        });

    const QByteArray pairs = pagebench::appSample(kPairs, QString());
    pagebench::registerPage("Pairs", pairs, pagebench::decoded<WordingPayload>, pairsModel, pairsWidget);
    const auto pairsInput = pagebench::equalAndChanged<AllApps<WordingPayload>>([pairs] { return pairsModel(pagebench::decoded<WordingPayload>(pairs).value()); },
                                                               [](AllApps<WordingPayload> &page) {
                                                                   WordingPayload &first = page.all[page.apps.first().id];
                                                                   first.keywordCount += 1;
                                                               });
    pagebench::registerRefreshCases(
        "Pairs", [pairsInput] { return pairsWidget(pairsInput(false)); },
        [pairsInput](QWidget &content, bool changed) {
            const AllApps<WordingPayload> &page = pairsInput(changed);
            static_cast<WordingPage &>(content).setPayloads(page.apps, page.all, std::nullopt);
        });

    // Recommendations shows one app's angles: the page's model is the payload itself.
    using recommendations::RecommendationsContent;
    using recommendations::RecommendationsPayload;
    const QByteArray angles = pagebench::appSample(QStringLiteral("recommendations"), QString());
    const auto anglesWidget = [](const RecommendationsPayload &data) {
        auto content = std::make_unique<RecommendationsContent>(nullptr);
        content->setData(QStringLiteral("app-0"), data);
        return content;
    };
    pagebench::registerPage(
        "Recommendations", angles, pagebench::decoded<RecommendationsPayload>, [](const RecommendationsPayload &data) { return data; },
        anglesWidget);
    const auto anglesInput = pagebench::equalAndChanged<RecommendationsPayload>([angles] { return pagebench::decoded<RecommendationsPayload>(angles).value(); },
                                                               [](RecommendationsPayload &data) {
                                                                   if (!data.angles.isEmpty())
                                                                       data.angles.first().headline += QStringLiteral(" today");
                                                               });
    pagebench::registerRefreshCases(
        "Recommendations", [anglesInput, anglesWidget] { return std::unique_ptr<QWidget>(anglesWidget(anglesInput(false))); },
        [anglesInput](QWidget &content, bool changed) {
            static_cast<RecommendationsContent &>(content).setData(QStringLiteral("app-0"), anglesInput(changed));
        });
}

} // namespace

int main(int argc, char **argv)
{
    return pagebench::run(argc, argv, registerListing);
}
