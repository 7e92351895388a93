#include "design/AppViews.h"
#include "design/TextLabel.h"
#include "pages/ratings/RatingsContent.h"
#include "pages/ratings/RatingsSection.h"
#include "pages/ratings/ReviewRow.h"
#include "pages/ratings/Reviews.h"
#include "pages/shared/SmallViews.h"
#include "store/RemoteLoader.h"
#include "support/Gallery.h"
#include "PageStoreFake.h"
#include "support/JsonEdit.h"
#include "support/TestMain.h"
#include "RatingsFixture.h"

#include <QPushButton>
#include <QTest>

using namespace velmora;
using namespace velmora::ratings;
using namespace velmora::test;

namespace {

QByteArray ratingsBody(const QJsonObject &payload)
{
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

QByteArray ratingsPath(const char *appId)
{
    return QByteArray("/api/v1/mac/apps/") + appId + "/ratings";
}

TrackedApp ratingsApp(const char *id, const char *name)
{
    TrackedApp a;
    a.id = QString::fromLatin1(id);
    a.name = QString::fromLatin1(name);
    return a;
}

bool ratingsShows(const QWidget *root, const QString &text)
{
    for (const TextLabel *label : root->findChildren<TextLabel *>()) {
        if (label->isVisibleTo(root->window()) && label->text() == text)
            return true;
    }
    return false;
}

// A second app: its own review and no rating count.
QJsonObject secondRatings(bool withCount)
{
    QJsonObject payload = ratingsPayload();
    QJsonArray reviews{ratingsJson(R"({"id":"b1","source":"feed","country":"de","rating":2,"title":"Only the second app",
        "reviewedAt":"2026-03-01T08:00:00Z"})")};
    payload.insert(QStringLiteral("reviews"), reviews);
    if (!withCount)
        payload.remove(QStringLiteral("count"));
    return payload;
}

struct RatingsStoreFake : PageStoreFake
{
    Page &make(const QList<TrackedApp> &apps) { return PageStoreFake::make(AppSection::ratings, apps); }
    RatingsSection &section() const { return *static_cast<RatingsSection *>(page.get()); }
    bool contentShown() const { return section().remote()->state() == RemoteLoader::State::Content; }
};

} // namespace

class tst_RatingsSection : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A picked country goes into the query and stays there across a period change.
    void pickedCountryIsAsked()
    {
        RatingsStoreFake f;
        f.fake.on("GET", ratingsPath("a1"), FakeReply::json(ratingsBody(ratingsPayload())));
        Page &page = f.make({ratingsApp("a1", "Focus")});
        QTRY_VERIFY(f.contentShown());
        QCOMPARE(f.fake.requests("GET", ratingsPath("a1")).first().query, QByteArray("period=month"));
        f.section().setCountry(QStringLiteral("de"));
        QTRY_COMPARE(f.fake.requests("GET", ratingsPath("a1")).size(), 2);
        QCOMPARE(f.fake.requests("GET", ratingsPath("a1")).last().query, QByteArray("country=de&period=month"));
        page.setPeriod(overview::OverviewPeriod::week);
        QTRY_COMPARE(f.fake.requests("GET", ratingsPath("a1")).size(), 3);
        QCOMPARE(f.fake.requests("GET", ratingsPath("a1")).last().query, QByteArray("country=de&period=week"));
        QCOMPARE(f.section().country(), std::optional<QString>(QStringLiteral("de")));
    }

    void emptyOnlyWhenNoAppHasACount_data()
    {
        QTest::addColumn<bool>("secondHasCount");
        QTest::addColumn<bool>("firstHasCount");
        QTest::addColumn<bool>("empty");
        QTest::newRow("both") << true << true << false;
        QTest::newRow("an app just added") << false << true << false;
        QTest::newRow("none") << false << false << true;
    }

    void emptyOnlyWhenNoAppHasACount()
    {
        QFETCH(bool, secondHasCount);
        QFETCH(bool, firstHasCount);
        QFETCH(bool, empty);
        RatingsStoreFake f;
        QJsonObject first = ratingsPayload();
        if (!firstHasCount)
            first.remove(QStringLiteral("count"));
        f.fake.on("GET", ratingsPath("a1"), FakeReply::json(ratingsBody(first)));
        f.fake.on("GET", ratingsPath("a2"), FakeReply::json(ratingsBody(secondRatings(secondHasCount))));
        Page &page = f.make({ratingsApp("a1", "Focus"), ratingsApp("a2", "Notes")});
        QTRY_VERIFY(f.contentShown());
        QTRY_COMPARE(page.findChild<EmptyState *>() != nullptr, empty);
        QCOMPARE(page.findChild<Reviews *>() != nullptr, !empty);
    }

    // The chips narrow the reviews to one app; More and Less fold a long review.
    void chipsNarrowTheReviews()
    {
        RatingsStoreFake f;
        QJsonObject first = ratingsPayload();
        QJsonArray reviews = first.value(QStringLiteral("reviews")).toArray();
        QJsonObject longReview = reviews.at(0).toObject();
        longReview.insert(QStringLiteral("body"), QString(300, QLatin1Char('x')));
        reviews.replace(0, longReview);
        first.insert(QStringLiteral("reviews"), reviews);
        f.fake.on("GET", ratingsPath("a1"), FakeReply::json(ratingsBody(first)));
        f.fake.on("GET", ratingsPath("a2"), FakeReply::json(ratingsBody(secondRatings(true))));
        Page &page = f.make({ratingsApp("a1", "Focus"), ratingsApp("a2", "Notes")});
        QTRY_VERIFY(f.contentShown());
        QTRY_VERIFY(page.findChild<Reviews *>());
        QCOMPARE(page.findChild<Reviews *>()->rows().size(), 2);

        f.section().content()->setAppFilter(QStringLiteral("a2"));
        QTRY_COMPARE(page.findChild<Reviews *>()->rows().size(), 1);
        QTRY_VERIFY(ratingsShows(&page, QStringLiteral("Only the second app")));

        f.section().content()->setAppFilter(QStringLiteral("a1"));
        QTRY_COMPARE(page.findChild<Reviews *>()->rows().size(), 1);
        ReviewRow *row = page.findChild<Reviews *>()->rows().first();
        QVERIFY(row->openButton());
        QCOMPARE(row->openButton()->text(), QStringLiteral("More"));
        row->openButton()->click();
        QCOMPARE(row->openButton()->text(), QStringLiteral("Less"));
        QVERIFY(row->isOpen());
    }

    void gallery_data() { test::addAppearanceRows(); }

    void gallery()
    {
        QFETCH(bool, dark);
        const QString suffix = test::useAppearance(dark);
        const Payload one = *decodeJson<Payload>(QJsonValue(ratingsPayload()));
        const Payload two = *decodeJson<Payload>(QJsonValue(secondRatings(true)));
        for (int count : {1, 2}) {
            RatingsContent content;
            if (count == 1) {
                content.setPage(one, {}, overview::OverviewPeriod::month);
            } else {
                const RatingsParts parts{{ratingsApp("a1", "Studio: Fieldnotes"), one}, {ratingsApp("a2", "Crumbs"), two}};
                content.setPage(*Payload::merged({{QStringLiteral("a1"), one}, {QStringLiteral("a2"), two}}), parts,
                                overview::OverviewPeriod::month);
            }
            content.resize(1180, 400);
            content.resize(1180, content.sizeHint().height());
            content.show();
            QVERIFY(QTest::qWaitForWindowExposed(&content));
            test::saveToGallery(content, QStringLiteral("ratings-%1-app%2").arg(count).arg(suffix));
        }
    }
};

VELMORA_TEST_MAIN(tst_RatingsSection)
#include "tst_RatingsSection.moc"
