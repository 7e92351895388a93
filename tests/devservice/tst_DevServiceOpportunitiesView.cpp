/*
 * Asks the demo service for the opportunities view of three apps and decodes each body twice, with
 * the page's own record and with the smaller one of the stage pages. The checks then go from the
 * rows to the rival moves. The sets are made anew for each app, so one app's sample cannot fill a
 * gap in another's.
 */
#include "DemoClient.h"
#include "DevService.h"
#include "pages/opportunities/OppGroups.h"
#include "pages/opportunities/OpportunitiesPayload.h"
#include "pages/stages/StagePayloads.h"
#include "platform/CurlTransport.h"
#include "support/TestMain.h"

#include <QDate>
#include <QSet>
#include <QTest>

using namespace velmora;
using namespace velmora::opportunities;

// The "opportunities" samples of the development service, read back with the page's strict decoder.
class TestDevServiceOpportunitiesView : public QObject
{
    Q_OBJECT

private slots:
    void samplesDecodeStrictly()
    {
        test::DemoClient demo;
        for (const char *id : { "demo-app-1", "demo-app-2", "demo-app-3" }) {
            const HttpResponse answer = demo.view(QLatin1String(id), QStringLiteral("opportunities"));
            QCOMPARE(answer.status, 200);
            const auto payload = decodeJson<OpportunitiesPayload>(answer.body);
            // The conditional reads error() only when there is one. A failed check returns from
            // the test, so the dereferences below are reached only with a value.
            QVERIFY2(payload, qPrintable(payload ? QString() : payload.error().text()));
            // The stage pages read the same view through their own light record.
            QVERIFY(decodeJson<stages::OpportunitiesLite>(answer.body));

            QVERIFY2(payload->rows.size() >= 30 && payload->rows.size() <= 50, qPrintable(QString::number(payload->rows.size())));
            QSet<QString> verdicts, ids;
            for (const OpportunityRow &row : payload->rows) {
                verdicts.insert(row.verdict);
                ids.insert(row.keywordId);
            }
            // The set drops duplicates, so equal sizes mean that no two rows share a keyword id.
            QCOMPARE(ids.size(), payload->rows.size());
            for (const OppGroup &group : OppGroup::all())
                QVERIFY2(verdicts.contains(group.verdict), qPrintable(group.verdict));
            // The loop above finds every group's verdict among the rows; equal sizes then rule out
            // a row whose verdict has no group.
            QCOMPARE(verdicts.size(), OppGroup::all().size());

            // Dated back from the latest check: every move within the two weeks before it.
            QVERIFY(payload->ranksCheckedAt);
            // The first ten characters of an ISO timestamp are its day: 2024-03-09T08:00:00Z would
            // give 2024-03-09.
            const QDate checked = QDate::fromString(payload->ranksCheckedAt->left(10), Qt::ISODate);
            QVERIFY(checked.isValid());
            QCOMPARE(payload->moves.size(), 12);
            QSet<QString> kinds;
            for (const RivalMove &move : payload->moves) {
                kinds.insert(move.kind);
                const QDate on = QDate::fromString(move.date, Qt::ISODate);
                // daysTo counts from the move to the check: a move on the day of the check gives
                // 0, and the oldest one allowed gives 13.
                QVERIFY(on.isValid() && on <= checked && on.daysTo(checked) < 14);
            }
            QCOMPARE(kinds.size(), 4);
        }
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDevServiceOpportunitiesView)
#include "tst_DevServiceOpportunitiesView.moc"
