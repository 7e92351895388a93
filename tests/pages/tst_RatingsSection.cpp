/*
 * Tests the ratings page as widgets: its layout at wide and narrow widths, the requests it sends,
 * how app chips and countries narrow it, and what its rows draw. Page tests register replies with
 * the fake first, build the page through RatingsStoreFake and then wait with QTRY macros, because
 * loading and rebuilding finish on later turns of the event loop. Widget tests build one card or
 * row from a decoded payload or a hand-made Review, size it, show it and measure it. The JSON
 * helpers at the top extend the shared fixture with the data particular cards need.
 */
#include "design/AppViews.h"
#include "design/ChunkedColumn.h"
#include "design/Fonts.h"
#include "design/InsightCard.h"
#include "design/MenuPicker.h"
#include "design/SelectableText.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "pages/ratings/Arrivals.h"
#include "pages/ratings/ByCountry.h"
#include "pages/ratings/CountryPicker.h"
#include "pages/ratings/PeriodChart.h"
#include "pages/ratings/RatingsArrivalsRow.h"
#include "pages/ratings/RatingsContent.h"
#include "pages/ratings/RatingsSection.h"
#include "pages/ratings/ReleaseTable.h"
#include "pages/ratings/ReviewRow.h"
#include "pages/ratings/Reviews.h"
#include "pages/ratings/Rivals.h"
#include "pages/ratings/Stars.h"
#include "pages/shared/SmallViews.h"
#include "store/RemoteLoader.h"
#include "support/FixtureLoader.h"
#include "support/Gallery.h"
#include "support/JsonEdit.h"
#include "support/PageStoreFake.h"
#include "support/TestMain.h"
#include "RatingsFixture.h"

#include <QImage>
#include <QJsonArray>
#include <QMenu>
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

// The id is placed in the path unescaped, so tests use plain ids such as a1.
QByteArray ratingsPath(const char *appId)
{
    return QByteArray("/api/v1/mac/apps/") + appId + "/ratings";
}

// Matches a label's whole text, not a part of it. isVisibleTo asks whether the label would show if
// its window did, so the page need not be on screen, but a label inside a hidden block does not
// count.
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
    // This review has no body, so its row is short and needs no More button, which
    // chipsNarrowTheReviews relies on. Apart from the reviews, the payload stays equal to the
    // fixture.
    QJsonArray reviews{ratingsJson(R"({"id":"b1","source":"feed","country":"de","rating":2,"title":"Only the second app",
        "reviewedAt":"2026-03-01T08:00:00Z"})")};
    payload.insert(QStringLiteral("reviews"), reviews);
    // Leaving the member out is how an app just added looks: its count is unknown, not zero.
    if (!withCount)
        payload.remove(QStringLiteral("count"));
    return payload;
}

// The fixture with two countries in the period, a picked one when `selected` is given, and a rival.
QJsonObject countryRatings(const char *selected = nullptr)
{
    QJsonObject payload = ratingsPayload();
    // toObject and toArray return copies, so a change takes effect only once the edited value is
    // inserted back into the payload.
    QJsonObject range = payload.value(QStringLiteral("range")).toObject();
    // 8 + 4 = 12, the number of new ratings the fixture's range gives for the whole period.
    range.insert(QStringLiteral("countries"), QJsonArray{ratingsJson(R"({"country":"us","added":8,"average":4.6})"),
                                                        ratingsJson(R"({"country":"de","added":4,"average":3.5})")});
    payload.insert(QStringLiteral("range"), range);
    QJsonArray rivals = payload.value(QStringLiteral("rivals")).toArray();
    rivals.append(ratingsJson(R"({"id":"r1","name":"Trailbook","own":false,"count":300,"average":4.4})"));
    payload.insert(QStringLiteral("rivals"), rivals);
    if (selected)
        payload.insert(QStringLiteral("selected"), QString::fromLatin1(selected));
    return payload;
}

// Twelve weeks of ratings from ten countries, days from several countries with a release and posts,
// rivals and review words: everything the page's cards draw.
QJsonObject galleryRatings(int scale)
{
    QJsonObject payload = ratingsPayload();
    QJsonObject range = payload.value(QStringLiteral("range")).toObject();
    QJsonArray points, countries, arrivals, words;
    // The weeks run from 5 January to 23 March 2026. Each adds between 4 and 12 ratings times the
    // scale, and the average dips to 3.6 at indexes 2 and 7; index 7 also carries the release, so
    // the chart draws both marks on one week.
    for (int i = 0; i < 12; ++i) {
        QJsonObject p{{QStringLiteral("week"), QDate(2026, 1, 5).addDays(7 * i).toString(Qt::ISODate)},
                      {QStringLiteral("added"), scale * (4 + (i * 7) % 9)},
                      {QStringLiteral("average"), i % 5 == 2 ? 3.6 : 4.5}};
        if (i == 7)
            p.insert(QStringLiteral("release"), QStringLiteral("2.4"));
        points.append(p);
    }
    const char *codes[] = {"us", "gb", "de", "au", "fr", "ca", "jp", "nl", "se", "br"};
    // New ratings fall from 40 to 4 in steps of 4, times the scale. Averages slide from 4.6 to
    // 4.15, except for index 6, which is held at 3.7 to stand out from its neighbours.
    for (int i = 0; i < 10; ++i)
        countries.append(QJsonObject{{QStringLiteral("country"), QString::fromLatin1(codes[i])},
                                     {QStringLiteral("added"), scale * (40 - 4 * i)},
                                     {QStringLiteral("average"), i == 6 ? 3.7 : 4.6 - 0.05 * i}});
    range.insert(QStringLiteral("bucket"), QStringLiteral("week"));
    range.insert(QStringLiteral("points"), points);
    range.insert(QStringLiteral("countries"), countries);
    payload.insert(QStringLiteral("range"), range);
    QJsonArray stored;
    for (int i = 0; i < 10; ++i)
        stored.append(QJsonObject{{QStringLiteral("country"), QString::fromLatin1(codes[i])}, {QStringLiteral("count"), scale * (400 - 30 * i)}});
    payload.insert(QStringLiteral("countries"), stored);
    // Seven days, two apart, counted back from 20 March less the scale. Scale 1 gives 19, 17, 15
    // and scale 2 gives 18, 16, 14, so two apps merged together alternate and share no day. Index
    // 3 loses a rating and index 5 has no stars.
    for (int i = 0; i < 7; ++i) {
        QJsonObject a{{QStringLiteral("date"), QDate(2026, 3, 20).addDays(-2 * i - scale).toString(Qt::ISODate)},
                      {QStringLiteral("added"), i == 3 ? -1 : scale + i % 3},
                      {QStringLiteral("exact"), i % 3 == 0},
                      {QStringLiteral("posts"), i == 1 ? QJsonArray{QStringLiteral("Launch thread on the indie forum"), QStringLiteral("Tiny demo"),
                                                                    QStringLiteral("Third")}
                                                       : QJsonArray()}};
        if (i != 5)
            a.insert(QStringLiteral("stars"), i % 3 == 0 ? 5.0 : 4.34);
        if (i == 1)
            a.insert(QStringLiteral("release"), QStringLiteral("2.4"));
        // Index 2 lists six countries and the others one to three, so both a short and a long
        // country list are drawn. These entries are not meant to add up to the day's added.
        QJsonArray moves;
        for (int c = 0; c < (i == 2 ? 6 : 1 + i % 3); ++c)
            moves.append(QJsonObject{{QStringLiteral("country"), QString::fromLatin1(codes[c])}, {QStringLiteral("added"), 1}});
        a.insert(QStringLiteral("countries"), moves);
        arrivals.append(a);
    }
    payload.insert(QStringLiteral("arrivals"), arrivals);
    const char *texts[] = {"sync", "offline", "widgets", "dark mode", "price", "maps", "export", "ipad", "backup", "search"};
    // Reviews per word fall from 12 to 3, and indexes 1, 4 and 7 are tracked.
    for (int i = 0; i < 10; ++i)
        words.append(QJsonObject{{QStringLiteral("word"), QString::fromLatin1(texts[i])}, {QStringLiteral("reviews"), 12 - i},
                                 {QStringLiteral("stars"), 3.5}, {QStringLiteral("tracked"), i % 3 == 1}});
    payload.insert(QStringLiteral("words"), words);
    // Reviews that wrap, fold, break lines, carry emoji and a reply, next to the fixture's short one.
    QJsonArray reviews = payload.value(QStringLiteral("reviews")).toArray();
    reviews.append(ratingsJson(R"({"id":"g1","source":"connect","country":"gb","rating":2,"title":"Sync keeps stalling",
        "body":"Since the last update every sync stalls at the first photo and the app needs a restart before it tries again. I have reinstalled twice, signed out and in, and cleared the cache; nothing helps. It worked perfectly for two years, so I hope this is a small regression that a quick update can fix, because otherwise I love it.",
        "author":"Sam","version":"2.4","reviewedAt":"2026-03-07T10:00:00Z",
        "response":"Thanks Sam, 2.4.1 fixes the stalled sync; please update and tell us how it goes."})"));
    QJsonObject lines = ratingsJson(R"({"id":"g2","source":"connect","country":"jp","rating":4,"title":"Nice","author":"Aki",
        "reviewedAt":"2026-03-06T10:00:00Z"})");
    // The body mixes both kinds of line break with emoji and an address that offers no space to
    // wrap at.
    lines.insert(QStringLiteral("body"), QStringLiteral("Pros: fast, clean 👍🎉\nCons: no widgets yet\r\nhttps://example.com/"
                                                      "a-very-long-address-without-any-break-that-runs-on-and-on-across-the-card-and-then-some-more"));
    reviews.append(lines);
    reviews.append(ratingsJson(R"({"id":"g3","source":"connect","country":"de","rating":3,
        "title":"Good for short walks, but the map drops every track longer than ten kilometres, the export to other apps loses the photos I took along the way, the widget forgets the last trail after a restart and the offline maps vanish whenever the phone runs low on space",
        "body":"Still using it.","author":"Jo","reviewedAt":"2026-03-05T10:00:00Z"})"));
    payload.insert(QStringLiteral("reviews"), reviews);
    // Replaces the fixture's rivals. The last one has no gained30, so the card also draws a rival
    // without a gain.
    payload.insert(QStringLiteral("rivals"), QJsonArray{ratingsJson(R"({"id":"own","name":"Fieldnotes","own":true,"count":100,"average":4.0,"gained30":12})"),
                                                         ratingsJson(R"({"id":"r1","name":"Trailbook","own":false,"count":340,"average":4.4,"gained30":30})"),
                                                         ratingsJson(R"({"id":"r2","name":"Pocket Field Guide","own":false,"count":80,"average":4.1})")});
    return payload;
}

// Takes just the first label found in each card, so the heading has to be the first one created
// there. The list follows the order of the cards among their siblings, and oneAppCards compares
// that order too.
QStringList insightLabels(const QWidget *root)
{
    QStringList labels;
    for (const InsightCard *card : root->findChildren<InsightCard *>()) {
        for (const TextLabel *label : card->findChildren<TextLabel *>()) {
            labels << label->text();
            break;
        }
    }
    return labels;
}

// Clicks the chip of the app at `index` of the page's apps.
void pickRatingsApp(RatingsContent *content, int index)
{
    // In a helper QVERIFY returns from the helper alone; the calling test goes on after it.
    QVERIFY(content->chips());
    // The chip at position 0 belongs to no single app, so app 0 is the second chip.
    content->chips()->findChildren<RDFilterChip *>().at(index + 1)->click();
}

// Builds the ratings page on top of the fake store. make() has to come first: section() and
// contentShown() both go through the page it creates, and the static cast in section() holds
// because make() asks for the ratings section.
struct RatingsStoreFake : PageStoreFake
{
    Page &make(const QList<TrackedApp> &apps) { return PageStoreFake::make(AppSection::ratings, apps); }
    RatingsSection &section() const { return *static_cast<RatingsSection *>(page.get()); }
    // Tells that the loader has reached its content, not that the blocks are rebuilt; tests that
    // look for blocks wait for them separately.
    bool contentShown() const { return section().remote()->state() == RemoteLoader::State::Content; }
};

} // namespace

class tst_RatingsSection : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test, and before each row of a table, so every run starts from
    // the same locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The side column follows the arrivals at their top while they keep their least width beside it; in
    // a narrow page it goes below them, and the row is never wider than the page.
    void sideColumnGoesBelowWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("wide") << 877 << true;
        QTest::newRow("the window's narrowest") << 817 << true;
        // Beside the side column of 360 pixels only 80 would be left here for the arrivals, gaps
        // included.
        QTest::newRow("narrower than both side by side") << 440 << false;
    }
    void sideColumnGoesBelowWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        RatingsArrivalsRow row;
        row.setInput({ loadFixture<Payload>(QJsonValue(galleryRatings(1))), { TrackedApp { QStringLiteral("a1"), QStringLiteral("Fieldnotes") } }, OverviewPeriod::month });
        // A widget cannot be resized below the minimum of its layout, so a larger minimum would
        // make the measurements below hold for another width than the one asked for.
        QVERIFY2(row.minimumSizeHint().width() <= width, qPrintable(QString::number(row.minimumSizeHint().width())));
        // The height has to be asked for this width, since stacked columns need more of it than
        // columns side by side.
        row.resize(width, row.heightForWidth(width));
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        // Lets pending layout events run before geometry is read.
        QCoreApplication::processEvents();
        const QWidget *arrivals = row.findChild<QWidget *>(QStringLiteral("ratingsArrivals"));
        const QWidget *side = row.findChild<QWidget *>(QStringLiteral("ratingsSideColumn"));
        QVERIFY(arrivals && side);
        QCOMPARE(side->width(), RatingsArrivalsRow::kSideWidth);
        // QRect::right() is the last pixel inside, so right < width means the child does not stick
        // out, and width - 1 below means it ends flush with the row.
        QVERIFY(side->geometry().right() < width && arrivals->geometry().right() < width);
        if (beside) {
            QCOMPARE(side->y(), arrivals->y());
            QCOMPARE(side->geometry().right(), width - 1);
        } else {
            QCOMPARE(arrivals->width(), width);
            QVERIFY(side->y() > arrivals->geometry().bottom());
        }
    }

    // A picked country goes into the query and stays there across a period change.
    void pickedCountryIsAsked()
    {
        RatingsStoreFake f;
        f.fake.on("GET", ratingsPath("a1"), FakeReply::json(ratingsBody(ratingsPayload())));
        Page &page = f.make({trackedApp("a1", "Focus")});
        QTRY_VERIFY(f.contentShown());
        // The page starts on a month and sends no country while none is picked.
        QCOMPARE(f.fake.requests("GET", ratingsPath("a1")).first().query, QByteArray("period=month"));
        f.section().setCountry(QStringLiteral("de"));
        QTRY_COMPARE(f.fake.requests("GET", ratingsPath("a1")).size(), 2);
        // The country comes before the period in the query, and the whole string is compared, so a
        // change of order would fail here.
        QCOMPARE(f.fake.requests("GET", ratingsPath("a1")).last().query, QByteArray("country=de&period=month"));
        page.setPeriod(OverviewPeriod::week);
        QTRY_COMPARE(f.fake.requests("GET", ratingsPath("a1")).size(), 3);
        // The new period must not drop the country, and the change must cost one request only.
        QCOMPARE(f.fake.requests("GET", ratingsPath("a1")).last().query, QByteArray("country=de&period=week"));
        QCOMPARE(f.section().country(), std::optional<QString>(QStringLiteral("de")));
    }

    void emptyOnlyWhenNoAppHasACount_data()
    {
        // The second app's column comes first, so the row for an app just added reads: second
        // without a count, first with one.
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
        Page &page = f.make({trackedApp("a1", "Focus"), trackedApp("a2", "Notes")});
        QTRY_VERIFY(f.contentShown());
        // The content gets its input separately from the loader's state, so both are waited for
        // before the blocks are looked up.
        QTRY_VERIFY(f.section().content()->input());
        // The empty state and the reviews exclude each other, so each is checked against the same
        // flag.
        QCOMPARE(page.findChild<EmptyState *>() != nullptr, empty);
        QCOMPARE(page.findChild<Reviews *>() != nullptr, !empty);
    }

    // The chips narrow the reviews to one app; More and Less fold a long review.
    void chipsNarrowTheReviews()
    {
        RatingsStoreFake f;
        QJsonObject first = ratingsPayload();
        QJsonArray reviews = first.value(QStringLiteral("reviews")).toArray();
        QJsonObject longReview = reviews.at(0).toObject();
        // Five characters times 160 make 800, well past the 240 at which a review starts to fold.
        longReview.insert(QStringLiteral("body"), QStringLiteral("word ").repeated(160));
        reviews.replace(0, longReview);
        first.insert(QStringLiteral("reviews"), reviews);
        f.fake.on("GET", ratingsPath("a1"), FakeReply::json(ratingsBody(first)));
        f.fake.on("GET", ratingsPath("a2"), FakeReply::json(ratingsBody(secondRatings(true))));
        Page &page = f.make({trackedApp("a1", "Focus"), trackedApp("a2", "Notes")});
        QTRY_VERIFY(f.contentShown());
        QTRY_VERIFY(page.findChild<Reviews *>());
        // One review comes from each app.
        QCOMPARE(page.findChild<Reviews *>()->rows().size(), 2);

        pickRatingsApp(f.section().content(), 1);
        QTRY_COMPARE(page.findChild<Reviews *>()->rows().size(), 1);
        QTRY_VERIFY(ratingsShows(&page, QStringLiteral("Only the second app")));

        pickRatingsApp(f.section().content(), 0);
        // The second app also had one row, so this count holds even before the switch. The wait
        // for the More button on the next line is what proves it, because only the first app's
        // review is long enough to have one.
        QTRY_COMPARE(page.findChild<Reviews *>()->rows().size(), 1);
        QTRY_VERIFY(page.findChild<Reviews *>()->rows().first()->openButton());
        ReviewRow *row = page.findChild<Reviews *>()->rows().first();
        QVERIFY(row->openButton());
        QCOMPARE(row->openButton()->text(), QStringLiteral("More"));
        // Folded, the text is as high as its three lines are laid out, none cut through.
        SelectableText *body = row->bodyText();
        // The row is laid out on a later turn; until then its width and height mean nothing.
        QTRY_VERIFY(body->width() > 0);
        QTRY_COMPARE(body->height(), body->heightForWidth(body->width()));
        const int folded = body->height();
        // The button's text and the open flag change within the click, but the new height arrives
        // with the next layout, hence the wait below.
        row->openButton()->click();
        QCOMPARE(row->openButton()->text(), QStringLiteral("Less"));
        QVERIFY(row->isOpen());
        QTRY_VERIFY(body->height() > folded);
        QCOMPARE(body->height(), body->heightForWidth(body->width()));
    }


    // Another version of a review reaches its row in place: the text the user selected stays selected,
    // More keeps the focus and the fold, and the row reads the new version. Its title row draws what a
    // row made for the new version draws, with the same stars, title and meta unless a title comes or
    // goes.
    void reviewRowTakesAnotherVersionInPlace_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("titleRowKept");
        QTest::newRow("a reply arrives") << QStringLiteral("reply") << true;
        QTest::newRow("the title is fixed") << QStringLiteral("title") << true;
        QTest::newRow("the rating changes") << QStringLiteral("rating") << true;
        QTest::newRow("a new version is named") << QStringLiteral("version") << true;
        // Removing the title may rebuild the title row, so its widgets are not required to survive
        // in this case.
        QTest::newRow("the title goes") << QStringLiteral("no title") << false;
    }

    void reviewRowTakesAnotherVersionInPlace()
    {
        QFETCH(QString, change);
        QFETCH(bool, titleRowKept);
        Review review;
        review.rating = 2;
        review.title = QStringLiteral("Drops long tracks");
        // 54 characters times 6 make 324, over the folding limit, so the row has a More button.
        review.body = QString(QStringLiteral("The map drops every track longer than ten kilometres. ")).repeated(6);
        review.reviewedAt = QStringLiteral("2026-03-07T10:00:00Z");
        ReviewRow row({ review, std::nullopt });
        row.resize(420, 400);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        // A QPointer turns null when its widget is deleted. A row that replaced its body or button
        // would then fail the comparisons below instead of leaving this test with a dangling
        // pointer.
        const QPointer<SelectableText> body = row.bodyText();
        const QPointer<QPushButton> more = row.openButton();
        QVERIFY(body && more);
        // Puts the row in a state a rebuild would lose: open, with its text selected and the focus
        // on the button.
        more->click();
        body->selectAll();
        more->setFocus(Qt::TabFocusReason);
        QVERIFY(more->hasFocus());
        // Gathers the stars, the meta line and the labels of the header as guarded pointers, so
        // the same list taken before and after shows whether the widgets themselves were kept.
        const auto titleRow = [](const ReviewRow &shown) {
            QList<QPointer<QWidget>> widgets{ shown.findChild<Stars *>(), shown.findChild<ReviewMeta *>() };
            for (TextLabel *label : shown.findChild<QWidget *>(QStringLiteral("reviewHeader"))->findChildren<TextLabel *>())
                widgets.append(label);
            return widgets;
        };
        const QList<QPointer<QWidget>> before = titleRow(row);

        Review next = review;
        // Stays empty for a rating, a version or a removed title, where no single text is searched
        // for.
        QString shown;
        if (change == QLatin1String("reply")) {
            next.response = QStringLiteral("Fixed in 2.5, thank you!");
            shown = *next.response;
        } else if (change == QLatin1String("title")) {
            next.title = QStringLiteral("Dropped long tracks");
            shown = *next.title;
        } else if (change == QLatin1String("rating")) {
            next.rating = 4;
        } else if (change == QLatin1String("version")) {
            next.version = QStringLiteral("2.5");
        } else {
            next.title.reset();
        }
        row.setInput({ next, std::nullopt });
        // Runs the layout work the new input has queued.
        QCoreApplication::sendPostedEvents();
        // Deferred deletions are asked for by type, since the test does not return to an event
        // loop here. Without this, widgets on their way out would still be found among the
        // children and keep their pointers valid.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        if (titleRowKept)
            QCOMPARE(titleRow(row), before);

        // These two comparisons must precede the uses of body and more below, which would
        // dereference null if either widget were gone.
        QCOMPARE(row.bodyText(), body.data());
        QCOMPARE(row.openButton(), more.data());
        QVERIFY(body->hasSelection());
        QVERIFY(more->hasFocus());
        QVERIFY(row.isOpen());
        QCOMPARE(more->text(), QStringLiteral("Less"));
        if (!shown.isEmpty()) {
            // The text may sit in a selectable text or in a plain label, depending on the part
            // that changed, so both kinds are collected; the joined list is the failure message.
            QStringList texts;
            for (const SelectableText *text : row.findChildren<SelectableText *>())
                texts.append(text->text());
            for (const TextLabel *label : row.findChildren<TextLabel *>())
                texts.append(label->text());
            QVERIFY2(texts.contains(shown), qPrintable(texts.join(u'|')));
            if (change == QLatin1String("title"))
                QVERIFY(!texts.contains(*review.title));
        }
        // A fresh row with the same input, size and fold is the reference for what the updated row
        // must draw.
        ReviewRow made({ next, std::nullopt });
        made.resize(row.size());
        made.show();
        QVERIFY(QTest::qWaitForWindowExposed(&made));
        made.openButton()->click();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(made.bodyText()->y(), body->y());
        // The area ends where the body starts, so the selection in the updated row's text does not
        // enter the comparison. The check before makes sure that both bodies start at the same
        // height.
        const QRect titleRowArea(0, 0, row.width(), body->y());
        QCOMPARE(row.grab(titleRowArea).toImage(), made.grab(titleRowArea).toImage());
    }

    // A long title wraps under the stars onto a second line and stops there, cut with an ellipsis.
    void reviewTitleTakesAtMostTwoLines()
    {
        Review review;
        review.rating = 3;
        review.title = QStringLiteral("Good for short walks, but the map drops every track longer than ten kilometres and the export loses photos");
        review.reviewedAt = QStringLiteral("2026-03-07T10:00:00Z");
        ReviewRow row({ review, std::nullopt });
        row.resize(420, 200);
        row.show();
        TextLabel *title = nullptr;
        // The row has several labels, so the title is found by its full text; the label keeps that
        // text even when it draws it cut.
        for (TextLabel *label : row.findChildren<TextLabel *>()) {
            if (label->text() == *review.title)
                title = label;
        }
        QVERIFY(title);
        // Must be the font the title is drawn in, or the heights below do not apply.
        const QFontMetrics metrics(uiFont(13, QFont::Medium));
        // One step from baseline to baseline plus the full height of the last line.
        const int twoLines = metrics.lineSpacing() + metrics.height();
        QCOMPARE(title->heightForWidth(180), twoLines);
        // A narrower title would need more lines, yet the height stays at two; at 4000 pixels the
        // whole text fits on one.
        QCOMPARE(title->heightForWidth(120), twoLines);
        QCOMPARE(title->heightForWidth(4000), metrics.height());
        QVERIFY(title->height() >= metrics.height() && title->height() <= twoLines);
    }

    // The meta line stays whole at the end of the title row while the title keeps its narrowest width
    // beside it; in a narrow row (a long name, a long title) it goes under the title, and the row is
    // never wider than it is given.
    void reviewMetaGoesUnderANarrowTitle_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        const QString name = QStringLiteral("Sam");
        const QString longName = QStringLiteral("Samantha Okonkwo-Fairweather of the Hills");
        QTest::newRow("short name, wide") << name << 700 << true;
        QTest::newRow("short name, the window's narrowest") << name << 363 << true;
        QTest::newRow("long name, wide") << longName << 700 << true;
        // Only the long name in the narrow row leaves the title less than its narrowest width.
        QTest::newRow("long name, the window's narrowest") << longName << 363 << false;
    }
    void reviewMetaGoesUnderANarrowTitle()
    {
        QFETCH(QString, author);
        QFETCH(int, width);
        QFETCH(bool, beside);
        Review review;
        review.rating = 4;
        // The title holds a line break of its own, so it takes more than one line even in the wide
        // row.
        review.title = QStringLiteral("Sync keeps stalling\nSync keeps stalling Sync keeps stalling");
        review.body = QStringLiteral("Every sync stalls at the first photo.");
        review.author = author;
        review.country = QStringLiteral("gb");
        review.version = QStringLiteral("2.4.1");
        review.reviewedAt = QStringLiteral("2026-03-07T10:00:00Z");
        // Built with its app, unlike the rows in the tests above.
        ReviewRow row({ review, TrackedApp { QStringLiteral("a1"), QStringLiteral("Fieldnotes") } });
        QVERIFY2(row.minimumSizeHint().width() <= width, qPrintable(QString::number(row.minimumSizeHint().width())));
        row.resize(width, row.heightForWidth(width));
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QCoreApplication::processEvents();
        const auto *meta = row.findChild<ReviewMeta *>();
        TextLabel *title = nullptr;
        for (TextLabel *label : row.findChildren<TextLabel *>()) {
            if (label->text() == *review.title)
                title = label;
        }
        QVERIFY(meta && title);
        // Both widgets sit inside nested parents, so their own positions are relative to those;
        // mapTo brings them into the row's coordinates, where they can be compared.
        const QRect metaAt(meta->mapTo(&row, QPoint(0, 0)), meta->size());
        const QRect titleAt(title->mapTo(&row, QPoint(0, 0)), title->size());
        // The meta line gets its ideal width in both layouts, so it is the title that gives way.
        QCOMPARE(meta->width(), meta->sizeHint().width());
        QVERIFY(metaAt.right() < width && titleAt.right() < width);
        // The title has the height its text needs at the width it was given.
        QVERIFY(title->height() >= title->heightForWidth(title->width()));
        // The text comes under the whole title row, the meta line included.
        QVERIFY(row.bodyText()->y() > std::max(metaAt.bottom(), titleAt.bottom()));
        if (beside) {
            QCOMPARE(metaAt.right(), width - 1);
            // right() is the last pixel of the title: if it ends at 299, the meta line may start
            // at 315 at the earliest.
            QVERIFY(metaAt.left() >= titleAt.right() + 16);
        } else {
            QVERIFY(metaAt.top() > titleAt.bottom());
        }
    }

    // The words take the width beside the star column while their widest chip fits there; where it
    // does not (a long word in a narrow card), they go below the stars.
    void reviewWordsGoBelowTheStarsWhenNarrow_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        const QString longWord = QStringLiteral("dark mode\ndark mode dark mode");
        QTest::newRow("short word, wide") << QStringLiteral("sync") << 877 << true;
        QTest::newRow("short word, the window's narrowest") << QStringLiteral("sync") << 423 << true;
        QTest::newRow("long word, wide") << longWord << 877 << true;
        // Beside the stars the words get the width less 220 for the star column and 24 for the
        // gap: 633 pixels of 877, but 179 of 423, too few for this chip.
        QTest::newRow("long word, the window's narrowest") << longWord << 423 << false;
    }
    void reviewWordsGoBelowTheStarsWhenNarrow()
    {
        QFETCH(QString, word);
        QFETCH(int, width);
        QFETCH(bool, beside);
        QJsonObject payload = ratingsPayload();
        // A single word replaces the fixture's, so its chip alone decides how narrow the words may
        // get.
        payload.insert(QStringLiteral("words"), QJsonArray{ QJsonObject{ { QStringLiteral("word"), word }, { QStringLiteral("reviews"), 3 },
                                                                          { QStringLiteral("stars"), 2.0 }, { QStringLiteral("tracked"), false } } });
        Reviews reviews({ loadFixture<Payload>(QJsonValue(payload)), {}, OverviewPeriod::month });
        QVERIFY2(reviews.minimumSizeHint().width() <= width, qPrintable(QString::number(reviews.minimumSizeHint().width())));
        reviews.resize(width, reviews.heightForWidth(width));
        reviews.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reviews));
        QCoreApplication::processEvents();
        const QWidget *stars = reviews.findChild<QWidget *>(QStringLiteral("reviewsStars"));
        const QWidget *words = reviews.findChild<QWidget *>(QStringLiteral("reviewsWords"));
        QVERIFY(stars && words);
        const QRect starsAt(stars->mapTo(&reviews, QPoint(0, 0)), stars->size());
        const QRect wordsAt(words->mapTo(&reviews, QPoint(0, 0)), words->size());
        // The star column keeps its width in both layouts.
        QCOMPARE(stars->width(), 220);
        // The words must not be squeezed below what their widest chip asks for; going below the
        // stars is the way out.
        QVERIFY(words->width() >= words->minimumSizeHint().width());
        QVERIFY(wordsAt.right() < width);
        if (beside) {
            QCOMPARE(wordsAt.top(), starsAt.top());
            // The first pixel after the stars is right() + 1, and the gap follows: with the stars
            // at 0 to 219, the words start at 244.
            QCOMPARE(wordsAt.left(), starsAt.right() + 1 + 24);
        } else {
            QCOMPARE(wordsAt.left(), starsAt.left());
            QVERIFY(wordsAt.top() > starsAt.bottom());
        }
    }

    // The developer's reply reads in the secondary colour, under its reply bubble.
    void aReplyIsInTheSecondaryColour()
    {
        Review review;
        review.rating = 2;
        review.body = QStringLiteral("Stalls.");
        review.response = QStringLiteral("Thanks, 2.4.1 fixes it.");
        review.reviewedAt = QStringLiteral("2026-03-07T10:00:00Z");
        ReviewRow row({ review, std::nullopt });
        row.resize(420, 200);
        row.show();
        // The body is a SelectableText too, so the reply is looked up by its object name.
        auto *reply = row.findChild<SelectableText *>(QStringLiteral("replyText"));
        QVERIFY(reply);
        QCOMPARE(reply->text(), *review.response);
        QVERIFY(reply->colour() == RDColor::secondary);
    }

    // The meta line, drawn in parts around its flag, takes the room of the one-line label of the same
    // text and draws exactly what that label draws.
    void reviewMetaDrawsAsOneLine_data()
    {
        QTest::addColumn<QString>("country");
        // The author and version are optional columns, so a row can leave them out instead of
        // passing an empty text.
        QTest::addColumn<std::optional<QString>>("author");
        QTest::addColumn<std::optional<QString>>("version");
        QTest::newRow("flag") << QStringLiteral("gb") << std::optional<QString>(QStringLiteral("Sam")) << std::optional<QString>(QStringLiteral("2.4"));
        QTest::newRow("another flag, no version") << QStringLiteral("jp") << std::optional<QString>(QStringLiteral("Aki Yamamoto"))
                                                  << std::optional<QString>();
        QTest::newRow("no flag for the code") << QStringLiteral("zz") << std::optional<QString>() << std::optional<QString>(QStringLiteral("10.0.1"));
    }

    void reviewMetaDrawsAsOneLine()
    {
        QFETCH(QString, country);
        QFETCH(std::optional<QString>, author);
        QFETCH(std::optional<QString>, version);
        Review review;
        review.country = country;
        review.author = author;
        review.version = version;
        review.reviewedAt = QStringLiteral("2026-03-07T10:00:00Z");
        // The meta line is built from parts and the label from the finished line, both from one
        // review and in one font, so any difference comes from how they lay out and draw the text.
        ReviewMeta meta(reviewMetaParts(review), uiFont(11));
        TextLabel label(reviewMetaLine(review), uiFont(11), RDColor::muted);
        // The label has to keep its full width as its minimum, as the meta line does, for the
        // minimum sizes to match.
        label.setKeepsIdealWidth(true);
        QCOMPARE(meta.text(), reviewMetaLine(review));
        QCOMPARE(meta.sizeHint(), label.sizeHint());
        QCOMPARE(meta.minimumSizeHint(), label.minimumSizeHint());
        const auto drawn = [](QWidget &widget) {
            // Six spare pixels on the right keep ink that runs past the ideal width inside the
            // image, where the comparison sees it.
            widget.resize(widget.sizeHint() + QSize(6, 0));
            QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            // Without the window background flag only the drawn text lands on the transparent
            // image, so a background cannot decide the result.
            widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        QCOMPARE(drawn(meta), drawn(label));
    }

    // A click on a country asks for it; a click on the highlighted one goes back to every country.
    void byCountryPicksAndClears()
    {
        RatingsStoreFake f;
        // The fake answers in turn: every country, then Germany.
        f.fake.on("GET", ratingsPath("a1"), FakeReply::json(ratingsBody(countryRatings())));
        f.fake.on("GET", ratingsPath("a1"), FakeReply::json(ratingsBody(countryRatings("de"))));
        Page &page = f.make({trackedApp("a1", "Focus")});
        QTRY_VERIFY(page.findChild<ByCountry *>());
        // These buttons are used before the first answer only. Once the page rebuilds its blocks,
        // the rows have to be looked up again, as the later steps do.
        QList<ByCountryRowButton *> rows = page.findChild<ByCountry *>()->rows();
        QCOMPARE(rows.size(), 2);
        // Index 1 is Germany, which follows the United States with 4 new ratings against 8.
        QVERIFY(!rows[1]->row().picked);
        rows[1]->click();
        QTRY_COMPARE(f.fake.requests("GET", ratingsPath("a1")).size(), 2);
        QCOMPARE(f.fake.requests("GET", ratingsPath("a1")).last().query, QByteArray("country=de&period=month"));
        // Until Germany's answer arrives the page keeps every country's on screen; the rebuilt blocks
        // show on the next turn.
        QTRY_VERIFY(f.contentShown());
        // value(1) gives null for a list that is too short, so while the card is being rebuilt the
        // condition is false and the wait goes on, where at(1) would assert.
        QTRY_VERIFY(page.findChild<ByCountry *>() && page.findChild<ByCountry *>()->rows().value(1)
                    && page.findChild<ByCountry *>()->rows()[1]->row().picked);
        // The picker shows the page's country and that the page is narrowed to it.
        QCOMPARE(page.findChild<MenuPicker *>()->current(), std::optional<QString>(QStringLiteral("de")));
        QTRY_VERIFY(ratingsShows(&page, QStringLiteral("Only Germany")));

        // Every country's answer is still in the store, so it comes back without another request.
        page.findChild<ByCountry *>()->rows()[1]->click();
        // Clicking the picked row clears the country instead of asking for it again.
        QTRY_COMPARE(f.section().country(), std::optional<QString>());
        QTRY_VERIFY(f.contentShown());
        QTRY_VERIFY(page.findChild<ByCountry *>() && page.findChild<ByCountry *>()->rows().value(1)
                    && !page.findChild<ByCountry *>()->rows()[1]->row().picked);
        QTRY_VERIFY(ratingsShows(&page, QStringLiteral("Every App Store country")));
    }

    // The country menu checks the page's country and asks for the one picked from it.
    void countryMenuPicks()
    {
        RatingsStoreFake f;
        f.fake.on("GET", ratingsPath("a1"), FakeReply::json(ratingsBody(countryRatings())));
        Page &page = f.make({trackedApp("a1", "Focus")});
        QTRY_VERIFY(page.findChild<MenuPicker *>());
        MenuPicker *picker = page.findChild<MenuPicker *>();
        // The menu shows stored rating counts, 100 in all and 40 for Germany, not the period's new
        // ones, which are 12 and 4.
        QCOMPARE(picker->shownText(), QStringLiteral("All countries  100"));
        QList<QAction *> actions = picker->menu()->actions();
        // The entry for every country comes first and is checked while none is picked.
        QVERIFY(actions.first()->isChecked());
        QCOMPARE(actions.last()->text(), QStringLiteral("🇩🇪 Germany  40"));
        actions.last()->trigger();
        QTRY_COMPARE(f.fake.requests("GET", ratingsPath("a1")).size(), 2);
        QCOMPARE(f.fake.requests("GET", ratingsPath("a1")).last().query, QByteArray("country=de&period=month"));
        // The reply registered here names no selected country, so the check mark has to come from
        // the page's own choice. The picker is looked up anew because the block may have been
        // rebuilt.
        QTRY_VERIFY(page.findChild<MenuPicker *>() && page.findChild<MenuPicker *>()->menu()->actions().last()->isChecked());
    }

    // One app: the new-ratings chart, the three findings, and a side column of countries, releases and
    // rivals beside the arrivals.
    void oneAppCards()
    {
        RatingsStoreFake f;
        f.fake.on("GET", ratingsPath("a1"), FakeReply::json(ratingsBody(countryRatings())));
        Page &page = f.make({trackedApp("a1", "Focus")});
        QTRY_VERIFY(page.findChild<Arrivals *>());
        QVERIFY(page.findChild<PeriodChart *>());
        // The whole list is compared, so a fourth finding or another order would fail as well.
        QCOMPARE(insightLabels(&page), (QStringList{QStringLiteral("SINCE V2.4"), QStringLiteral("VS RIVALS"), QStringLiteral("WHAT THEY SAY")}));
        QWidget *side = page.findChild<QWidget *>(QStringLiteral("ratingsSideColumn"));
        QVERIFY(side);
        QTRY_COMPARE(side->width(), 360);
        QVERIFY(side->findChild<ByCountry *>() && side->findChild<ReleaseTable *>() && side->findChild<Rivals *>());
        // The cards can sit at different depths in the column, so their tops are measured in the
        // column's own coordinates.
        const auto top = [side](const QWidget *card) { return card->mapTo(side, QPoint()).y(); };
        QTRY_VERIFY(top(side->findChild<ByCountry *>()) < top(side->findChild<ReleaseTable *>()));
        QVERIFY(top(side->findChild<ReleaseTable *>()) < top(side->findChild<Rivals *>()));
        // The average tile swaps the chart for the growth chart of averages.
        for (GrowthTileView *view : f.section().content()->tiles()->views()) {
            // The tile is found by its id, so its position among the tiles does not matter here.
            if (view->tile().id == QLatin1String("average"))
                QTest::mouseClick(view, Qt::LeftButton);
        }
        QTRY_VERIFY(!page.findChild<PeriodChart *>());
    }

    // Picking an app narrows the arrivals and the side column; the findings keep every app.
    void chipsNarrowArrivalsAndSide()
    {
        RatingsStoreFake f;
        f.fake.on("GET", ratingsPath("a1"), FakeReply::json(ratingsBody(countryRatings())));
        // The second app has neither releases nor arrivals, so picking it must empty the arrivals
        // and take the release table away.
        QJsonObject second = secondRatings(true);
        second.insert(QStringLiteral("releases"), QJsonArray());
        second.insert(QStringLiteral("arrivals"), QJsonArray());
        f.fake.on("GET", ratingsPath("a2"), FakeReply::json(ratingsBody(second)));
        Page &page = f.make({trackedApp("a1", "Focus"), trackedApp("a2", "Notes")});
        QTRY_VERIFY(page.findChild<Arrivals *>());
        // With two apps the findings compare them under BY APP, and the chart of a single app's
        // new ratings is not there.
        QVERIFY(!page.findChild<PeriodChart *>());
        QVERIFY(insightLabels(&page).contains(QStringLiteral("BY APP")));
        QVERIFY(page.findChild<ReleaseTable *>());
        // The sentence must be absent before the pick, or finding it afterwards would prove
        // nothing.
        QVERIFY(!ratingsShows(&page, QStringLiteral("No new ratings in the last 30 days.")));
        pickRatingsApp(f.section().content(), 1);
        QTRY_VERIFY(ratingsShows(&page, QStringLiteral("No new ratings in the last 30 days.")));
        QVERIFY(!page.findChild<ReleaseTable *>());
        // The second app has no release of its own, so this finding can only come from the other
        // one.
        QVERIFY(insightLabels(&page).contains(QStringLiteral("SINCE V2.4")));
    }

    // A long period of daily arrivals: every row is kept, but no widget of the card holds more than a
    // chunk of them side by side (painting one walks all its siblings).
    void manyArrivalsPaintInBlocks()
    {
        // One arrival a day from the start of 2023, each adding 1 to 3. The days all differ, so
        // none of the rows is a repeat.
        std::vector<Arrival> arrivals(1000);
        for (std::size_t i = 0; i < arrivals.size(); ++i) {
            arrivals[i].date = QDate(2023, 1, 1).addDays(qint64(i)).toString(Qt::ISODate);
            arrivals[i].added = 1 + qint64(i % 3);
        }
        Arrivals card(arrivals, false, {}, OverviewPeriod::all);
        const auto *column = card.findChild<ChunkedColumn *>();
        QVERIFY(column);
        QCOMPARE(column->rows().size(), 1000);
        // Finds the largest number of direct children any widget in the card has. A flat column
        // would reach 1000 here; with at most 64 side by side, the rows need at least 16 parents.
        qsizetype siblings = 0;
        for (const QWidget *widget : card.findChildren<QWidget *>())
            siblings = std::max(siblings, widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size());
        QVERIFY2(siblings <= 64, qPrintable(QString::number(siblings) + QStringLiteral(" widgets side by side")));
    }

    // Every arrival keeps a row of its own, even when its app and day read like another's key: a day
    // shaped like a repeat's key, or an app id holding what once joined app and day.
    void arrivalsKeepEveryRow_data()
    {
        QTest::addColumn<QStringList>("appIds");
        QTest::addColumn<QStringList>("dates");
        const QString us = QStringLiteral("us");
        // QStringList(3) is three null strings, so these arrivals have no app. If the second us
        // were keyed as us#2 to tell it from the first, the third day would collide with it; the
        // next row does the same for numbering that starts at 1.
        QTest::newRow("a day after two repeats' key") << QStringList(3) << QStringList { us, us, QStringLiteral("us#2") };
        QTest::newRow("a day like the first repeat's key") << QStringList(3) << QStringList { us, us, QStringLiteral("us#1") };
        // Joined by a bar, both pairs read a|b|c, although the apps and the days differ.
        QTest::newRow("app and day split elsewhere") << QStringList { QStringLiteral("a|b"), QStringLiteral("a") }
                                                     << QStringList { QStringLiteral("c"), QStringLiteral("b|c") };
    }
    void arrivalsKeepEveryRow()
    {
        QFETCH(QStringList, appIds);
        QFETCH(QStringList, dates);
        std::vector<Arrival> arrivals(std::size_t(dates.size()));
        for (qsizetype i = 0; i < dates.size(); ++i) {
            // An empty id leaves the member unset, which is not the same as an app with an empty
            // name.
            if (!appIds.at(i).isEmpty())
                arrivals[std::size_t(i)].appId = appIds.at(i);
            arrivals[std::size_t(i)].date = dates.at(i);
            arrivals[std::size_t(i)].added = 1;
        }
        Arrivals card(arrivals, false, {}, OverviewPeriod::all);
        const auto *column = card.findChild<ChunkedColumn *>();
        QVERIFY(column);
        QCOMPARE(column->rows().size(), dates.size());
    }

    // Supplies the rows whose dark column gallery() fetches.
    void gallery_data() { test::addAppearanceRows(); }

    void gallery()
    {
        QFETCH(bool, dark);
        // The suffix keeps the images of the appearances apart, since the rest of the file name is
        // the same for each.
        const QString suffix = test::useAppearance(dark);
        // The scale makes the second app's numbers twice as large and moves its days by one, so
        // the merged page shows two apps that can be told apart.
        const Payload one = loadFixture<Payload>(QJsonValue(galleryRatings(1)));
        const Payload two = loadFixture<Payload>(QJsonValue(galleryRatings(2)));
        for (int count : {1, 2}) {
            RatingsContent content;
            if (count == 1) {
                // A single app is passed without parts, as the payload is already the whole page.
                content.setInput(RatingsContentInput{one, {}, OverviewPeriod::month, {}});
            } else {
                const RatingsParts parts{{trackedApp("a1", "Studio: Fieldnotes"), one}, {trackedApp("a2", "Crumbs"), two}};
                // The merge uses the same ids in the same order as the parts, so that merged rows
                // can be matched to their apps.
                content.setInput(RatingsContentInput{*Payload::merged({{QStringLiteral("a1"), one}, {QStringLiteral("a2"), two}}), parts,
                                                     OverviewPeriod::month, {}});
            }
            // The width is set first with a provisional height, so that the size hint taken next
            // can answer for 1180 pixels; the page is then as tall as its content and the image is
            // not cut.
            content.resize(1180, 400);
            content.resize(1180, content.sizeHint().height());
            content.show();
            QVERIFY(QTest::qWaitForWindowExposed(&content));
            test::saveToGallery(content, QStringLiteral("ratings-%1-app%2").arg(count).arg(suffix));
        }
    }
};

// Widgets need a QApplication, so this suite does not use the GUILESS main of the two others.
VELMORA_TEST_MAIN(tst_RatingsSection)
#include "tst_RatingsSection.moc"
