/*
 * Renders the listing pages and the keyword editor with fixed sample data and saves pictures of
 * them through test::saveToGallery. Two JSON strings are turned into typed payloads, handed to
 * fresh widgets, and each widget is sized, shown and captured once its window is exposed. Both
 * tests run per appearance row, and the suffix from test::useAppearance goes into the picture
 * names. The assertions written here check only exposure, so how the result looks has to be judged
 * from the pictures.
 */
#include "pages/listing/FieldCard.h"
#include "pages/listing/MetadataContent.h"
#include "pages/listing/WordingPage.h"
#include "support/FixtureLoader.h"
#include "support/Gallery.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QTest>

using namespace velmora;
using namespace velmora::listing;

namespace {

// T appears only in the return type, so callers must name it. Malformed JSON makes fromJson return
// a null document, whose object() is empty, so a typo in a fixture reaches loadFixture as an empty
// object.
template<class T>
T galleryPayload(const char *json)
{
    return test::loadFixture<T>(QJsonDocument::fromJson(QByteArray(json)).object());
}

// Covers six word verdicts plus optional data: some matched terms have no rank, and "outdoors" has
// no bestRank at all. Where bestRank is given it is the lowest listed rank, so "Trail" with 4, 18
// and an unranked term gets 4. The repeated "trail" is recorded in duplicateOf, repeatOf and the
// top-level duplicates list, which must agree when edited. Each charCount matches its text, such
// as 25 for the title.
const char *galleryAudit = R"({"sources":[
  {"source":"title","text":"Fieldnotes: Trail Journal","charCount":25,"charLimit":30,"words":[
    {"word":"Fieldnotes","verdict":"needs-data","matchedKeywords":[],"duplicateOf":[]},
    {"word":"Trail","verdict":"keep","matchedKeywords":[{"term":"trail journal","rank":4},{"term":"trail map","rank":18},{"term":"trail log"}],"bestRank":4,"duplicateOf":[]},
    {"word":"Journal","verdict":"optimize","matchedKeywords":[{"term":"hiking journal","rank":14},{"term":"plant journal","rank":41}],"bestRank":14,"duplicateOf":[]}]},
  {"source":"subtitle","text":"Notes for the outdoors","charCount":22,"charLimit":30,"words":[
    {"word":"Notes","verdict":"review","matchedKeywords":[{"term":"hiking notes","rank":57}],"bestRank":57,"duplicateOf":[]},
    {"word":"for","verdict":"ignored","matchedKeywords":[],"duplicateOf":[]},
    {"word":"outdoors","verdict":"review","matchedKeywords":[{"term":"outdoors app"}],"duplicateOf":[]}]},
  {"source":"asc_keywords","text":"trail,hiking,diary,the,bird,camping","charCount":35,"charLimit":100,"words":[
    {"word":"trail","verdict":"repeat","matchedKeywords":[{"term":"trail journal","rank":4}],"bestRank":4,"duplicateOf":["title"],"repeatOf":{"source":"title","word":"Trail"}},
    {"word":"hiking","verdict":"keep","matchedKeywords":[{"term":"hiking journal","rank":9},{"term":"hiking notes","rank":57}],"bestRank":9,"duplicateOf":[]},
    {"word":"the","verdict":"ignored","matchedKeywords":[],"duplicateOf":[]},
    {"word":"bird","verdict":"needs-data","matchedKeywords":[],"duplicateOf":[]}]}],
  "duplicates":[{"word":"trail","sources":["title","asc_keywords"]}],
  "liveVersion":"2.4","subtitleLastConfirmed":"2026-03-02",
  "keywordsStale":{"version":"2.4","liveOn":"2026-03-01","savedOn":"2026-01-20"}})";

const char *galleryWording = R"({"variantGroups":[
  {"key":"g1","variants":[{"term":"hiking journals","rank":12,"demandPct":64,"nameMatches":0},
     {"term":"hiking journal","rank":2,"demandPct":35,"nameMatches":3}],
   "pairs":[{"a":"hiking journal","b":"hiking journals","shared":8}],"best":"hiking journal",
   "answer":"Apple reads the plural as the same search. Keep \u201Chiking journal\u201D in the title."},
  {"key":"g2","variants":[{"term":"trail journal","rank":9,"demandPct":48,"nameMatches":1},
     {"term":"trail diary","demandPct":null,"nameMatches":0}],
   "pairs":[{"a":"trail diary","b":"trail journal","shared":3}],"best":"trail journal",
   "answer":"Different searches. Apple shows other apps for each.","pick":"Aim for \u201Ctrail journal\u201D first."}],
 "rules":[{"kind":"plural","label":"plural","pairs":[{"a":"a","b":"b","shared":8},{"a":"c","b":"d","shared":2}],"verdict":"mixed","answer":"Plurals mostly act as one search."},
   {"kind":"synonym","label":"synonym","pairs":[{"a":"a","b":"b","shared":3}],"verdict":"separate","answer":"Synonyms are different searches."},
   {"kind":"possessive","label":"possessive","pairs":[],"sameCount":0,"verdict":"none","answer":"No possessives yet."}],
 "metadataFlags":[
   {"field":"title","phrase":"Fieldnotes","message":"People type it as two words more often than as one.",
    "evidence":[{"term":"field notes","rank":6,"note":"two words"},{"term":"fieldnotes app","note":"one word"},
      {"term":"field notes app","rank":22,"note":"two words"},{"term":"field note","rank":40,"note":"singular"},
      {"term":"fieldnote","note":"one word"},{"term":"field notebook","rank":80,"note":"longer"},{"term":"field journal","rank":15,"note":"synonym"}],
    "fix":"Add \u201Cfield notes\u201D to the subtitle"},
   {"field":"subtitle","phrase":"outdoors","message":"People type it the way it is written.","evidence":[{"term":"outdoors","rank":31,"note":"as written"}],"covered":true}],
 "asOf":"2026-03-05","keywordCount":9})";

} // namespace

// Q_OBJECT in a .cpp file needs the generated .moc included after the class, which is why that
// include closes the file.
class tst_ListingGallery final : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before every data row, so text formatted through the default QLocale does
    // not depend on the machine's regional settings.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // QTest pairs this with tabs() by the _data suffix. The rows must supply a bool column called
    // "dark", because QFETCH looks it up by that name.
    void tabs_data() { test::addAppearanceRows(); }

    void tabs()
    {
        QFETCH(bool, dark);
        const QString suffix = test::useAppearance(dark);
        const QList<TrackedApp> apps{test::trackedApp("a1", "Fieldnotes"), test::trackedApp("a2", "Crumbs")};
        // Each pass builds new widgets, so nothing carries over from the one-app picture to the
        // two-app one. With both counts a row yields four pictures.
        for (int count : {1, 2}) {
            MetadataContent words(nullptr);
            // mid(0, 1) keeps only a1, while the payload map still holds an entry for a2; the app
            // list alone differs between the passes.
            words.setPayloads(apps.mid(0, count),
                              {{QStringLiteral("a1"), galleryPayload<AuditPayload>(galleryAudit)},
                               {QStringLiteral("a2"), galleryPayload<AuditPayload>(galleryAudit)}},
                              std::nullopt);
            // The 400 is provisional. Width is set first, then the height is replaced by the size
            // hint, so the picture fits the content instead of a fixed height.
            words.resize(1180, 400);
            words.resize(1180, words.sizeHint().height());
            words.show();
            QVERIFY(QTest::qWaitForWindowExposed(&words));
            test::saveToGallery(words, QStringLiteral("listing-words-%1-app%2").arg(count).arg(suffix));

            WordingPage pairs;
            pairs.setPayloads(apps.mid(0, count),
                              {{QStringLiteral("a1"), galleryPayload<WordingPayload>(galleryWording)},
                               {QStringLiteral("a2"), galleryPayload<WordingPayload>(galleryWording)}},
                              std::nullopt);
            // Has to stay between setPayloads and the sizeHint call: delivering the queued events
            // here lets the content exist before its height is measured.
            QCoreApplication::sendPostedEvents(); // the page draws on the next turn
            pairs.resize(1180, 400);
            pairs.resize(1180, pairs.sizeHint().height());
            pairs.show();
            // A timeout makes QVERIFY return from the function, which skips this capture and any
            // remaining count.
            QVERIFY(QTest::qWaitForWindowExposed(&pairs));
            test::saveToGallery(pairs, QStringLiteral("listing-pairs-%1-app%2").arg(count).arg(suffix));
        }
    }

    void editor_data() { test::addAppearanceRows(); }

    void editor()
    {
        QFETCH(bool, dark);
        const QString suffix = test::useAppearance(dark);
        const AuditPayload data = galleryPayload<AuditPayload>(galleryAudit);
        // The sourceNamed result is dereferenced unchecked, so the fixture must keep its
        // "asc_keywords" source. Declaring data before the card makes it outlive the card.
        FieldCard card(test::trackedApp("a1", "Fieldnotes"), *data.sourceNamed(QStringLiteral("asc_keywords")), data, nullptr);
        card.startEditing();
        // Together the two literals make 103 characters, three more than the charLimit of 100 in
        // the fixture, so the picture shows an overlong draft.
        card.setDraft(QString(QStringLiteral("trail,hiking,diary,bird,camping,outdoors,plant,map,compass,ranger,wildlife,forest,"
                                             "mountain,river,summit")));
        card.save(); // no store: the editor shows why it could not save
        card.resize(760, 200);
        // Measured after save(), so the height is taken with the editor open, the long draft in
        // place and the save already attempted.
        card.resize(760, card.sizeHint().height());
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        test::saveToGallery(card, QStringLiteral("listing-editor%1").arg(suffix));
    }
};

VELMORA_TEST_MAIN(tst_ListingGallery)
#include "tst_ListingGallery.moc"
