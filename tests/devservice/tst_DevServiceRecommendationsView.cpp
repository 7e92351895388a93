/*
 * Covers both halves of the recommendations page against the demo service: reading the view for
 * three apps, and asking for a metadata draft through an action. The view test decodes the body
 * with the page's record, then goes through the angles, saved drafts and fixes with the page's own
 * helper functions. The draft test uses the first app only and ends with a request that must be
 * refused.
 */
#include "DemoClient.h"
#include "DevService.h"
#include "pages/recommendations/ListingWording.h"
#include "pages/recommendations/RecommendationsPayload.h"
#include "pages/stages/StagePayloads.h"
#include "platform/CurlTransport.h"
#include "service/TextTrim.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace velmora;
using namespace velmora::recommendations;

namespace {

const QStringList kRecommendationsApps{QStringLiteral("demo-app-1"), QStringLiteral("demo-app-2"), QStringLiteral("demo-app-3")};

} // namespace

class TestDevServiceRecommendationsView final : public QObject
{
    Q_OBJECT

private slots:
    void viewDecodesStrictly()
    {
        test::DemoClient demo;
        for (const QString &id : kRecommendationsApps) {
            const HttpResponse answer = demo.view(id, QStringLiteral("recommendations"));
            QCOMPARE(answer.status, 200);
            const auto payload = decodeJson<RecommendationsPayload>(answer.body);
            QVERIFY2(payload, qPrintable(payload ? QString() : payload.error().text()));
            // The scores are read leniently: check them strictly here so a mistake cannot hide.
            const auto scores = decodeJson<QMap<QString, search::SearchScore>>(
                QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("scores")));
            QVERIFY2(scores, qPrintable(scores ? QString() : scores.error().text()));
            QVERIFY(payload->keywordCount > 0);
            QVERIFY(payload->ranksCheckedAt);
            QCOMPARE(payload->angles.size(), 3);
            QVERIFY(payload->angles.first().recommended);
            // The order of the angles matters: the recommended one comes first and the one keyed
            // "keep" comes last.
            QCOMPARE(angleKey(payload->angles.last()), QStringLiteral("keep"));
            QVERIFY(!changedFields(payload->angles.first()).isEmpty());
            // The flag picks one of two lists of terms, and the first angle must fill both.
            QVERIFY(!reasonTerms(payload->angles.first(), true).isEmpty());
            QVERIFY(!reasonTerms(payload->angles.first(), false).isEmpty());
            // Drafts are stored under the key of their angle, so the sample's map has to use
            // exactly the text that angleKey builds. The iterator is compared with the end before
            // it is dereferenced.
            const auto saved = payload->drafts.constFind(angleKey(payload->angles.first()));
            QVERIFY(saved != payload->drafts.constEnd());
            // The sample has to include a saved draft that is not marked as current.
            QVERIFY(!saved->current);
            QSet<QString> tags;
            for (const RecommendationsPayload::Fix &fix : payload->fixes)
                tags.insert(fixTagLabel(fix.tag));
            QVERIFY(!tags.contains(QStringLiteral("Missing data")));
            QVERIFY(payload->considered && !payload->considered->isEmpty());
            // The stage pages read the same view through their own small record.
            QVERIFY(decodeJson<stages::ListingLite>(answer.body));
        }
    }

    void draftActionAnswers()
    {
        test::DemoClient demo;
        // Two shapes of key are tried: one with a term after the colon, and the bare "keep" that
        // the view's last angle has.
        for (const QString &key : {QStringLiteral("lead:habit tracker"), QStringLiteral("keep")}) {
            const HttpResponse answer = demo.act({{QStringLiteral("action"), QStringLiteral("draftMetadata")},
                                                  {QStringLiteral("appId"), kRecommendationsApps.first()},
                                                  {QStringLiteral("args"), QJsonObject{{QStringLiteral("key"), key}}}});
            QCOMPARE(answer.status, 200);
            // The draft sits under "data" in the answer, so only that value goes to the decoder.
            const QJsonValue data = QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("data"));
            const auto outcome = decodeJson<DraftOutcome>(data);
            QVERIFY2(outcome, qPrintable(outcome ? QString() : outcome.error().text()));
            // Checked before the draft is dereferenced: an outcome can decode well and still
            // report no success.
            QVERIFY(outcome->succeeded());
            QVERIFY(!outcome->draft->name.isEmpty());
            // The App Store takes at most 30 characters for a name and 100 for the keywords, so
            // exactly 30 or 100 still passes.
            QVERIFY(characterCount(outcome->draft->name) <= 30);
            QVERIFY(characterCount(outcome->draft->keywords) <= 100);
        }
        // An action without a key is turned down; the service does not choose an angle by itself.
        const HttpResponse refused = demo.act({{QStringLiteral("action"), QStringLiteral("draftMetadata")},
                                               {QStringLiteral("appId"), kRecommendationsApps.first()},
                                               {QStringLiteral("args"), QJsonObject{}}});
        QCOMPARE(refused.status, 400);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDevServiceRecommendationsView)
#include "tst_DevServiceRecommendationsView.moc"
