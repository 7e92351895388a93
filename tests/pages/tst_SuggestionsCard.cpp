/*
 * Follows watched search suggestions from their JSON to the card that shows them. The first tests
 * call the decoder and the plain functions in suggestions on small payloads built by report() and
 * payload(), without a widget. The later ones hand a payload to present() and then read the card's
 * button, cells and accessible names. One full JSON fixture serves both the decoding test and the
 * gallery picture.
 */
#include "pages/shared/search/SearchSuggestionsCard.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velmora;
using namespace velmora::search;

namespace {

// Text that is not valid JSON turns into an empty object here, so it would be refused for its
// missing keys and not for its syntax.
Expected<SuggestionsPayload, JsonError> decodedSuggestionsFixture(const QByteArray &json)
{
    return decodeJson<SuggestionsPayload>(QJsonDocument::fromJson(json).object());
}

// All reports share the prefix "hab", so tests tell them apart by id or set another prefix
// themselves. Leaving out checkedAt means the report was never checked.
SuggestionsPayload::Report report(const char *id, bool changed, std::optional<QString> checkedAt = {}, const char *country = "us")
{
    SuggestionsPayload::Report r;
    r.id = QString::fromLatin1(id);
    r.prefix = QStringLiteral("hab");
    r.country = QString::fromLatin1(country);
    r.checkedAt = std::move(checkedAt);
    r.changed = changed;
    return r;
}

// The braces fill the members by position: reports, countries, home country and limit. Reordering
// the struct would break this.
SuggestionsPayload payload(QList<SuggestionsPayload::Report> reports, qint64 limit)
{
    return {std::move(reports), {QStringLiteral("us"), QStringLiteral("gb")}, QStringLiteral("us"), limit};
}

// The first report has one line for each kind of change: up, new, down and none. The other two
// have no lines, one with a plain date in place of a timestamp and one never checked.
const QByteArray suggestionsFixture = R"({"reports":[
  {"id":"r1","prefix":"habit","country":"us","checkedAt":"2026-12-14T06:00:00Z","changed":true,"dropped":["habit app"],
   "lines":[{"term":"habit tracker","position":1,"change":"up","moved":3,"tracked":true},
            {"term":"habit list","position":2,"change":"new","moved":0,"tracked":false},
            {"term":"habitica","position":3,"change":"down","moved":1,"tracked":false},
            {"term":"habit coach","position":4,"change":"","moved":0,"tracked":false}]},
  {"id":"r2","prefix":"streak","country":"gb","checkedAt":"2026-12-13","changed":false,"dropped":[],"lines":[]},
  {"id":"r3","prefix":"daily goals","country":"us","checkedAt":null,"changed":false,"dropped":[],"lines":[]}],
  "countries":["us","gb","de"],"home":"us","limit":5})";

TrackedApp cardApp()
{
    TrackedApp a;
    a.id = QStringLiteral("a1");
    a.name = QStringLiteral("Fieldnotes");
    return a;
}

} // namespace

class tst_SuggestionsCard final : public QObject
{
    Q_OBJECT

private slots:
    // The expected "Dec 14" needs English month names whatever the machine's locale is.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");

        QTest::newRow("full, checkedAt null and missing") << suggestionsFixture << true;
        // The limit is required; without it the payload is refused and no default is used.
        QTest::newRow("no limit") << QByteArray(R"({"reports":[],"countries":[],"home":"us"})") << false;
        // A single missing key two lists deep is enough to refuse the whole payload.
        QTest::newRow("line without tracked")
            << QByteArray(R"({"reports":[{"id":"r","prefix":"p","country":"us","changed":false,"dropped":[],
                "lines":[{"term":"t","position":1,"change":"","moved":0}]}],"countries":[],"home":"us","limit":5})")
            << false;
    }

    void decoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QCOMPARE(bool(decodedSuggestionsFixture(json)), decodes);
    }

    void headerAndCount_data()
    {
        QTest::addColumn<SuggestionsPayload>("data");
        // An optional, so that no subtitle at all stays distinct from an empty one.
        QTest::addColumn<std::optional<QString>>("subtitle");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("atLimit");

        using Subtitle = std::optional<QString>;
        // The reports carry Dec 14 as a timestamp and Dec 12 as a plain date, and the subtitle
        // gives Dec 14.
        QTest::newRow("changed with a day") << payload({report("a", true, QStringLiteral("2026-12-14T06:00:00Z")),
                                                        report("b", true, QStringLiteral("2026-12-12"))}, 5)
                                            << Subtitle(QStringLiteral("2 changed \u00B7 Dec 14")) << QStringLiteral("2 of 5") << false;
        // Without a checked day the subtitle drops the dot and the date.
        QTest::newRow("none changed, never checked") << payload({report("a", false)}, 5) << Subtitle(QStringLiteral("No changes"))
                                                     << QStringLiteral("1 of 5") << false;
        // With nothing watched there is no subtitle, not even "No changes".
        QTest::newRow("no reports") << payload({}, 5) << Subtitle() << QStringLiteral("0 of 5") << false;
        QTest::newRow("at the limit") << payload({report("a", false), report("b", false)}, 2) << Subtitle(QStringLiteral("No changes"))
                                      << QStringLiteral("2 of 2, the most for one app") << true;
        // Three reports against a limit of 2 read "2 of 2", not "3 of 2", so the shown count is
        // capped and the limit still counts as reached.
        QTest::newRow("past the limit") << payload({report("a", false), report("b", false), report("c", false)}, 2)
                                        << Subtitle(QStringLiteral("No changes")) << QStringLiteral("2 of 2, the most for one app") << true;
    }

    void headerAndCount()
    {
        QFETCH(SuggestionsPayload, data);
        QFETCH(std::optional<QString>, subtitle);
        QFETCH(QString, count);
        QFETCH(bool, atLimit);
        QCOMPARE(suggestions::subtitle(data), subtitle);
        QCOMPARE(suggestions::countText(data), count);
        QCOMPARE(suggestions::atLimit(data), atLimit);
    }

    void changedReportsComeFirst()
    {
        // Changed reports move to the front, but both groups keep their incoming order: b before
        // d, then a before c.
        const SuggestionsPayload data = payload({report("a", false), report("b", true), report("c", false), report("d", true)}, 9);
        QStringList order;
        for (const auto &r : suggestions::sortedReports(data))
            order.append(r.id);
        QCOMPARE(order, (QStringList{QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("c")}));
    }

    void changeBadges()
    {
        const auto badge = [](const char *change, qint64 moved) {
            return suggestions::changeBadge({QStringLiteral("t"), 1, QString::fromLatin1(change), moved, false});
        };
        QCOMPARE(badge("up", 3)->text, QStringLiteral("\u21913"));
        QVERIFY(badge("up", 3)->colour == RDColor::good);
        QCOMPARE(badge("down", 2)->text, QStringLiteral("\u21932"));
        QCOMPARE(badge("new", 0)->text, QStringLiteral("NEW"));
        QVERIFY(!badge("", 0));
        // The change word is matched with its case; an unknown spelling gives no badge.
        QVERIFY(!badge("Up", 1));
    }

    void watchArguments_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("sentPrefix"); // empty: nothing is sent
        QTest::addColumn<QString>("sentCountry");

        // A prefix of blanks alone is trimmed to nothing, and then no arguments are built at all.
        QTest::newRow("only spaces") << QStringLiteral("   \t ") << QString() << QString() << QString();
        // An empty country falls back to the home country, which the test passes as "us".
        QTest::newRow("trimmed, home country") << QStringLiteral("  habit  ") << QString() << QStringLiteral("habit") << QStringLiteral("us");
        QTest::newRow("inner blank and capitals kept") << QStringLiteral("Habit Tr") << QStringLiteral("gb")
                                                       << QStringLiteral("Habit Tr") << QStringLiteral("gb");
    }

    void watchArguments()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, country);
        QFETCH(QString, sentPrefix);
        QFETCH(QString, sentCountry);
        const auto args = suggestions::watchArguments(prefix, country, QStringLiteral("us"));
        QCOMPARE(args.has_value(), !sentPrefix.isEmpty());
        // The case that sends nothing ends here, as there are no values to look up.
        if (!args)
            return;
        QCOMPARE(args->value(QStringLiteral("prefix")), JSONValue(sentPrefix));
        QCOMPARE(args->value(QStringLiteral("country")), JSONValue(sentCountry));
    }

    void watchButtonFollowsLimitAndPrefix()
    {
        SearchSuggestionsCard card(cardApp(), false, nullptr);
        // One report of two leaves room for another, so it is the empty prefix that keeps the
        // button disabled.
        card.present(payload({report("a", false)}, 2));
        QVERIFY(card.watchButton());
        QVERIFY(!card.watchButton()->isEnabled());
        card.prefixField()->setText(QStringLiteral("habit"));
        QVERIFY(card.watchButton()->isEnabled());
        card.present(payload({report("a", false), report("b", false)}, 2));
        // The prefix is set again after the second payload, so a disabled button can only be down
        // to the reached limit.
        card.setPrefix(QStringLiteral("habit"));
        QVERIFY(!card.watchButton()->isEnabled());
        QCOMPARE(card.country(), QStringLiteral("us"));
    }

    // Every report counts towards "N of limit", so every report is shown, two that share an id too.
    void reportsSharingAnIdAreEachShown()
    {
        // Same id as the first report but another prefix, so a card that keyed its cells by id
        // would lose one of them.
        SuggestionsPayload::Report other = report("a", false);
        other.prefix = QStringLiteral("streak");
        const SuggestionsPayload data = payload({report("a", false), other, report("b", false)}, 5);
        SearchSuggestionsCard card(cardApp(), false, nullptr);
        card.present(data);
        QCOMPARE(suggestions::countText(data), QStringLiteral("3 of 5"));
        // The cells and buttons are found by object name, so renaming those in the card makes the
        // counts here fall to zero.
        QCOMPARE(card.findChildren<QWidget *>(QStringLiteral("reportCell")).size(), 3);
        QStringList stops;
        for (const QWidget *stop : card.findChildren<QWidget *>(QStringLiteral("stopWatching")))
            stops.append(stop->accessibleName());
        // Sorted so that the check does not depend on the order in which the children are found.
        stops.sort();
        QCOMPARE(stops, (QStringList{QStringLiteral("Stop watching hab"), QStringLiteral("Stop watching hab"), QStringLiteral("Stop watching streak")}));
    }

    void gallery_data() { test::addAppearanceRows(); }

    void gallery()
    {
        QFETCH(bool, dark);
        const QString suffix = test::useAppearance(dark);
        SearchSuggestionsCard card(cardApp(), true, nullptr);
        // Dereferenced without a check, which relies on the fixture decoding; the first row of the
        // decoding test covers that.
        card.present(*decodedSuggestionsFixture(suggestionsFixture));
        card.resize(760, 300);
        // Set in a second step, so that the height is taken from a card already 760 wide.
        card.resize(760, card.sizeHint().height());
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        test::saveToGallery(card, QStringLiteral("listing-suggestions%1").arg(suffix));
    }
};

VELMORA_TEST_MAIN(tst_SuggestionsCard)
#include "tst_SuggestionsCard.moc"
