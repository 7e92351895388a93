#include "design/AppViews.h"
#include "design/CrossFade.h"
#include "design/Headers.h"
#include "design/ShowMoreButton.h"
#include "design/TextLabel.h"
#include "pages/opportunities/GroupPicker.h"
#include "pages/opportunities/KeywordRow.h"
#include "pages/opportunities/OpportunitiesBody.h"
#include "pages/opportunities/OpportunitiesSection.h"
#include "pages/opportunities/RivalMoves.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/search/SearchSuggestionsCard.h"
#include "store/RemoteLoader.h"
#include "OpportunitiesFixture.h"
#include "support/FixtureLoader.h"
#include "support/PageStoreFake.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;
using namespace velmora::opportunities;
using namespace velmora::test;

namespace oppsection {

QByteArray oppPath(const char *appId)
{
    return QByteArray("/api/v1/mac/apps/") + appId + "/opportunities";
}

FakeReply oppReply(const QJsonObject &payload)
{
    return FakeReply::json(QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

// The first app: three searches within reach, one held, one crowded, and a pass by a rival.
QJsonObject firstPayload()
{
    return oppPayloadJson({oppRowJson(QStringLiteral("k1"), QStringLiteral("habit tracker"), QStringLiteral("opportunity"), 0.9),
                           oppRowJson(QStringLiteral("k2"), QStringLiteral("daily habits"), QStringLiteral("opportunity"), 0.5),
                           oppRowJson(QStringLiteral("k3"), QStringLiteral("streak app"), QStringLiteral("opportunity"), 0.2),
                           oppRowJson(QStringLiteral("k4"), QStringLiteral("routine"), QStringLiteral("hold")),
                           oppRowJson(QStringLiteral("k5"), QStringLiteral("habit"), QStringLiteral("crowded"))},
                          {oppMoveJson(QStringLiteral("overtook"), QStringLiteral("2026-03-04"), 7, true)});
}

// The second app tracks the same keyword id, within reach, and nothing crowded.
QJsonObject secondPayload()
{
    return oppPayloadJson({oppRowJson(QStringLiteral("k1"), QStringLiteral("sleep sounds"), QStringLiteral("opportunity"), 0.99),
                           oppRowJson(QStringLiteral("k9"), QStringLiteral("white noise"), QStringLiteral("hold"))},
                          {}, QStringLiteral("gb"));
}

// The page made by the registry over the application's store, with a keyword opener that records.
struct OppStoreFake : PageStoreFake
{
    QList<QStringList> opened; // app id, keyword id, term

    OpportunitiesSection &make(const QList<TrackedApp> &apps)
    {
        PageContext context = pageContext();
        context.openKeyword = [this](const QString &appId, const QString &keywordId, const QString &term) { opened.append({appId, keywordId, term}); };
        show(makePage(context, target(AppSection::opportunities, apps), PageFeed{}), QSize(1280, 1000));
        return section();
    }

    OpportunitiesSection &section() const { return shown<OpportunitiesSection>(); }
    RemoteLoader::State state() const { return section().remote()->state(); }
    QList<KeywordRow *> rows() const { return page->findChildren<KeywordRow *>(); }
    QStringList shownTerms() const
    {
        QStringList terms;
        for (const KeywordRow *row : rows()) {
            if (row->isVisibleTo(page.get()))
                terms.append(row->row().term);
        }
        return terms;
    }
    // The texts of the visible labels under an object name.
    QStringList textsUnder(const QString &name) const
    {
        QStringList texts;
        const QWidget *root = page->findChild<QWidget *>(name);
        if (!root)
            return texts;
        for (const TextLabel *label : root->findChildren<TextLabel *>())
            texts.append(label->text());
        return texts;
    }
};

} // namespace oppsection

class tst_OpportunitiesSection : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void loadsThenShowsOneApp()
    {
        using namespace oppsection;
        OppStoreFake f;
        FakeReply slow = oppReply(firstPayload());
        slow.delay = std::chrono::milliseconds(300);
        f.fake.on("GET", oppPath("a1"), slow);
        OpportunitiesSection &section = f.make({trackedApp("a1", "Habitat")});
        QCOMPARE(f.state(), RemoteLoader::State::Loading);
        QTRY_COMPARE(f.state(), RemoteLoader::State::Content);
        QCOMPARE(f.fake.requests("GET", oppPath("a1")).first().query, QByteArray());
        QTRY_COMPARE(f.shownTerms(), (QStringList{QStringLiteral("habit tracker"), QStringLiteral("daily habits"),
                                              QStringLiteral("streak app")}));
        QVERIFY(!section.findChild<AppFilterChips *>());
        QVERIFY(section.findChild<KeywordRow *>()->findChildren<RowAppIcon *>().isEmpty());
        QVERIFY(section.findChild<RivalMoves *>()->findChildren<RowAppIcon *>().isEmpty());
        QVERIFY(f.textsUnder(QStringLiteral("oppHeadline")).contains(QStringLiteral("searches you can win next, 1 held in the top 3")));
        QCOMPARE(section.prefixCards().size(), 1);
        QVERIFY(section.findChild<EmptyState *>(QStringLiteral("oppEmpty"))->isHidden());
    }

    void errorKeepsThePrefixCards()
    {
        using namespace oppsection;
        OppStoreFake f;
        QJsonObject broken = firstPayload();
        broken.remove(QStringLiteral("moves"));
        f.fake.on("GET", oppPath("a1"), oppReply(firstPayload()));
        f.fake.on("GET", oppPath("a2"), oppReply(broken));
        OpportunitiesSection &section = f.make({trackedApp("a1", "Habitat"), trackedApp("a2", "Drift")});
        QTRY_COMPARE(f.state(), RemoteLoader::State::Error);
        QCOMPARE(section.remote()->errorText(), std::optional<QString>(QStringLiteral("This view changed on the server. Update Velmora to see it.")));
        QVERIFY(!section.body()->isVisibleTo(&section));
        QCOMPARE(section.prefixCards().size(), 2);
        QVERIFY(section.prefixCards().first()->isVisibleTo(&section));
    }

    void emptyWhenNoAppHasRows()
    {
        using namespace oppsection;
        OppStoreFake f;
        f.fake.on("GET", oppPath("a1"), oppReply(oppPayloadJson({})));
        f.fake.on("GET", oppPath("a2"), oppReply(oppPayloadJson({}, {oppMoveJson(QStringLiteral("renamed"), QStringLiteral("2026-03-01"), 3, true)})));
        OpportunitiesSection &section = f.make({trackedApp("a1", "Habitat"), trackedApp("a2", "Drift")});
        QTRY_COMPARE(f.state(), RemoteLoader::State::Content);
        QTRY_VERIFY(section.findChild<EmptyState *>(QStringLiteral("oppEmpty"))->isVisibleTo(&section));
        QVERIFY(!section.body()->isVisibleTo(&section));
        QVERIFY(f.rows().isEmpty());
    }

    // Headline and tiles count every covered app; the filter narrows the table, the cards and the prefixes,
    // and a picked group comes back when its rows do.
    void filterKeepsHeadlineAndTiles()
    {
        using namespace oppsection;
        OppStoreFake f;
        f.fake.on("GET", oppPath("a1"), oppReply(firstPayload()));
        f.fake.on("GET", oppPath("a2"), oppReply(secondPayload()));
        OpportunitiesSection &section = f.make({trackedApp("a1", "Habitat"), trackedApp("a2", "Drift")});
        QTRY_COMPARE(f.state(), RemoteLoader::State::Content);
        const QString sentence = QStringLiteral("searches you can win next, 2 held in the top 3 across 2 apps");
        QVERIFY(f.textsUnder(QStringLiteral("oppHeadline")).contains(sentence));
        const QStringList tiles = f.textsUnder(QStringLiteral("oppTiles"));
        QTRY_COMPARE(f.shownTerms().first(), QStringLiteral("sleep sounds")); // the best score across both apps
        QVERIFY(!f.rows().first()->findChildren<RowAppIcon *>().isEmpty());

        section.body()->pick(QStringLiteral("crowded"));
        QTRY_COMPARE(f.shownTerms(), QStringList{QStringLiteral("habit")});

        auto *chips = section.findChild<AppFilterChips *>();
        QVERIFY(chips);
        chips->findChildren<RDFilterChip *>().at(2)->click();
        QTRY_COMPARE(section.filter(), std::optional<QString>(QStringLiteral("a2")));
        QTRY_COMPARE(f.shownTerms(), QStringList{QStringLiteral("sleep sounds")}); // no crowded row: within reach instead
        QVERIFY(f.textsUnder(QStringLiteral("oppHeadline")).contains(sentence));
        QCOMPARE(f.textsUnder(QStringLiteral("oppTiles")), tiles);
        QVERIFY(!f.rows().first()->findChildren<RowAppIcon *>().isEmpty()); // still several apps covered
        QVERIFY(section.findChild<RivalMoves *>()->rows().isEmpty());
        QVERIFY(!section.prefixCards().at(0)->isVisibleTo(&section));
        QVERIFY(section.prefixCards().at(1)->isVisibleTo(&section));

        section.findChild<AppFilterChips *>()->findChildren<RDFilterChip *>().at(0)->click();
        QTRY_COMPARE(section.filter(), std::optional<QString>());
        QTRY_COMPARE(f.shownTerms(), QStringList{QStringLiteral("habit")});
        QCOMPARE(section.body()->picked(), std::optional<QString>(QStringLiteral("crowded")));
    }

    void rowOpensItsOwnAppsKeyword()
    {
        using namespace oppsection;
        OppStoreFake f;
        f.fake.on("GET", oppPath("a1"), oppReply(firstPayload()));
        f.fake.on("GET", oppPath("a2"), oppReply(secondPayload()));
        f.make({trackedApp("a1", "Habitat"), trackedApp("a2", "Drift")});
        QTRY_COMPARE(f.state(), RemoteLoader::State::Content);
        const QList<KeywordRow *> rows = f.rows();
        QCOMPARE(rows.at(0)->row().keywordId, QStringLiteral("k1"));
        QCOMPARE(rows.at(1)->row().keywordId, QStringLiteral("k1"));
        QTest::mouseClick(rows.at(1), Qt::LeftButton);
        QTest::mouseClick(rows.at(0), Qt::LeftButton);
        // The same keyword id in two apps: each row opens its own app's search, with its own term.
        const QList<QStringList> expected{{QStringLiteral("a1"), QStringLiteral("k1"), QStringLiteral("habit tracker")},
                                          {QStringLiteral("a2"), QStringLiteral("k1"), QStringLiteral("sleep sounds")}};
        QCOMPARE(f.opened, expected);
    }

    void longGroupsCollapse()
    {
        using namespace oppsection;
        QJsonArray rows;
        for (int i = 0; i < 16; ++i)
            rows.append(oppRowJson(QStringLiteral("k%1").arg(i), QStringLiteral("term %1").arg(i), QStringLiteral("opportunity"), 1.0 - i / 100.0));
        rows.append(oppRowJson(QStringLiteral("h"), QStringLiteral("held"), QStringLiteral("hold")));
        OppStoreFake f;
        f.fake.on("GET", oppPath("a1"), oppReply(oppPayloadJson(rows)));
        OpportunitiesSection &section = f.make({trackedApp("a1", "Habitat")});
        QTRY_COMPARE(f.state(), RemoteLoader::State::Content);
        QTRY_COMPARE(f.shownTerms().size(), 15);
        auto *toggle = section.findChild<ShowMoreButton *>(QStringLiteral("rowsToggle"));
        QCOMPARE(toggle->text(), QStringLiteral("Show all 16"));
        QTRY_VERIFY(section.body()->searchesCard()->isVisible());
        const int collapsed = section.body()->searchesCard()->height();
        toggle->click();
        QTRY_COMPARE(f.shownTerms().size(), 16);
        // The new row is in at once; the card grows from its old height and then sizes freely again.
        QWidget *card = section.body()->searchesCard();
        QCOMPARE(card->maximumHeight(), collapsed);
        QTRY_COMPARE(card->maximumHeight(), QWIDGETSIZE_MAX);
        QTRY_VERIFY(card->height() > collapsed);
        QCOMPARE(section.findChild<ShowMoreButton *>(QStringLiteral("rowsToggle"))->text(), QStringLiteral("Show fewer"));

        const QList<GroupPill *> pills = section.findChild<GroupPicker *>()->pills();
        QCOMPARE(pills.size(), 2);
        QVERIFY(pills.at(0)->isSelected());
        QCOMPARE(pills.at(0)->count(), 16);
        pills.at(1)->click();
        QTRY_COMPARE(f.shownTerms(), QStringList{QStringLiteral("held")});
        section.findChild<GroupPicker *>()->pills().at(0)->click();
        QTRY_COMPARE(f.shownTerms().size(), 15); // a newly picked group starts collapsed
    }

    // A pick is current at once while the card springs over; a second pick mid-way ends on its group.
    void pickTakesEffectBeforeItsSpringEnds()
    {
        using namespace oppsection;
        OppStoreFake f;
        f.fake.on("GET", oppPath("a1"), oppReply(firstPayload()));
        OpportunitiesSection &section = f.make({trackedApp("a1", "Habitat")});
        QTRY_COMPARE(f.state(), RemoteLoader::State::Content);
        QTRY_VERIFY(section.body()->searchesCard() && section.body()->searchesCard()->isVisible());

        section.findChild<GroupPicker *>()->pills().at(1)->click();
        QCOMPARE(section.body()->picked(), std::optional<QString>(QStringLiteral("hold")));
        QVERIFY(section.findChild<GroupPicker *>()->pills().at(1)->isSelected());
        QVERIFY(crossFadeLayer(section.body()->searchesCard()));

        section.findChild<GroupPicker *>()->pills().at(2)->click();
        QCOMPARE(section.body()->picked(), std::optional<QString>(QStringLiteral("crowded")));
        QTRY_VERIFY(!crossFadeLayer(section.body()->searchesCard()));
        QTRY_COMPARE(f.shownTerms(), QStringList{QStringLiteral("habit")});
        QVERIFY(section.findChild<GroupPicker *>()->pills().at(2)->isSelected());
    }
};

VELMORA_TEST_MAIN(tst_OpportunitiesSection)
#include "tst_OpportunitiesSection.moc"
