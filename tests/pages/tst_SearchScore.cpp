/*
 * Checks a search score from its JSON form to the widgets that show it: decoding, hashing, the
 * wording of demand and difficulty, and the badge that joins both. Nearly all tests are driven by
 * tables, where a `_data` slot lists inputs with the expected results and the slot of the same
 * name runs once per row. Optional columns keep an absent value apart from 0 or an empty text, a
 * difference that many rows turn on. Values outside the known range are kept as sent and get
 * neutral wording.
 */
#include "design/PlainText.h"
#include "pages/shared/search/DemandDots.h"
#include "pages/shared/search/DifficultyTag.h"
#include "pages/shared/search/SearchScore.h"
#include "pages/shared/search/SearchScoreBadge.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

using namespace velmora;
using namespace velmora::search;

namespace {

using OptionalInt = std::optional<qint64>;
using OptionalText = std::optional<QString>;

// The text is wrapped in an array so that any JSON value, not just an object, can reach the
// decoder as element 0. `[3]` becomes `[[3]]`, and the decoder is handed the inner array.
Expected<SearchScore, JsonError> decodedScore(const QByteArray &json)
{
    return decodeJson<SearchScore>(QJsonDocument::fromJson("[" + json + "]").array().at(0));
}

} // namespace

class tst_SearchScore final : public QObject
{
    Q_OBJECT

private slots:
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<OptionalInt>("demand");
        QTest::addColumn<OptionalText>("difficulty");

        // The key `other` is unknown to the score and must be ignored, not refused.
        QTest::newRow("both") << QByteArray(R"({"demand":3,"difficulty":"Hard","other":[1]})") << true << OptionalInt(3)
                              << OptionalText(QStringLiteral("Hard"));
        QTest::newRow("empty object") << QByteArray("{}") << true << OptionalInt() << OptionalText();
        QTest::newRow("nulls") << QByteArray(R"({"demand":null,"difficulty":null})") << true << OptionalInt()
                               << OptionalText();
        // The trailing blank has to survive: decoding neither trims the word nor checks it against
        // the known ones.
        QTest::newRow("unknown difficulty kept as sent") << QByteArray(R"({"difficulty":"easy "})") << true
                                                         << OptionalInt() << OptionalText(QStringLiteral("easy "));
        // A value of the wrong type fails the whole decode. Only a missing key or a null counts as
        // absent.
        QTest::newRow("demand as text") << QByteArray(R"({"demand":"3"})") << false << OptionalInt() << OptionalText();
        QTest::newRow("difficulty as number") << QByteArray(R"({"difficulty":2})") << false << OptionalInt()
                                              << OptionalText();
        QTest::newRow("not an object") << QByteArray("[3]") << false << OptionalInt() << OptionalText();
    }

    void decoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        const auto score = decodedScore(json);
        QCOMPARE(bool(score), decodes);
        // A failed decode holds no score to read, so the test stops before the fields. The last
        // two columns of such rows are just fillers.
        if (!decodes)
            return;
        QFETCH(OptionalInt, demand);
        QFETCH(OptionalText, difficulty);
        QCOMPARE(score->demand, demand);
        QCOMPARE(score->difficulty, difficulty);
    }

    void equalScoresHashAlike()
    {
        // An absent demand must not collide with a demand of 0 in a set of scores.
        const QSet<SearchScore> scores{SearchScore{0, std::nullopt}, SearchScore{std::nullopt, std::nullopt},
                                       SearchScore{0, std::nullopt}};
        // The first and third scores are equal and must merge, which needs equal hashes as well as
        // equality. Three entries would mean that equal scores were kept apart, one that an absent
        // demand was taken for 0.
        QCOMPARE(scores.size(), 2);
    }

    void demandTexts_data()
    {
        QTest::addColumn<OptionalInt>("level");
        QTest::addColumn<QString>("help");
        QTest::addColumn<int>("fullDots");
        QTest::addColumn<double>("rowOpacity");

        const QString unchecked = QStringLiteral("Demand not checked yet");
        // Only an absent level dims the row. A level of 0 or below has the same text and no full
        // dots either, but is drawn at full opacity.
        QTest::newRow("absent") << OptionalInt() << unchecked << 0 << 0.5;
        QTest::newRow("negative") << OptionalInt(-2) << unchecked << 0 << 1.0;
        QTest::newRow("0") << OptionalInt(0) << unchecked << 0 << 1.0;
        QTest::newRow("1") << OptionalInt(1) << QStringLiteral("Demand 1 of 5: Apple doesn't suggest it") << 1 << 1.0;
        QTest::newRow("3") << OptionalInt(3) << QStringLiteral("Demand 3 of 5: Searched sometimes") << 3 << 1.0;
        QTest::newRow("5") << OptionalInt(5) << QStringLiteral("Demand 5 of 5: Searched a lot") << 5 << 1.0;
        // Text and dots treat a level above the range differently: 7 has no wording of its own and
        // reads as unchecked, while the dots stop at 5.
        QTest::newRow("7") << OptionalInt(7) << unchecked << 5 << 1.0;
    }

    void demandTexts()
    {
        QFETCH(OptionalInt, level);
        QFETCH(QString, help);
        QFETCH(int, fullDots);
        QFETCH(double, rowOpacity);
        QCOMPARE(demandHelpText(level), help);
        QCOMPARE(DemandDots::fullDots(level), fullDots);
        QCOMPARE(DemandDots::rowOpacity(level), rowOpacity);
        // The widget must show the same text as the free function, both as tooltip and as
        // accessible name, so a screen reader gets what the pointer gets.
        const DemandDots dots(level);
        QCOMPARE(dots.toolTip(), help);
        QCOMPARE(dots.accessibleName(), help);
    }

    void typedText_data()
    {
        QTest::addColumn<OptionalText>("prefix");
        QTest::addColumn<OptionalInt>("typedPct");
        QTest::addColumn<QString>("expected");

        // With both values given, the typed share of 40 is left out of the text.
        QTest::newRow("prefix wins") << OptionalText(QStringLiteral("hab")) << OptionalInt(40)
                                     << QStringLiteral("Apple suggests it after typing \"hab\" (3 letters)");
        QTest::newRow("one letter") << OptionalText(QStringLiteral("h")) << OptionalInt()
                                    << QStringLiteral("Apple suggests it after typing \"h\" (1 letter)");
        // A skin-toned thumb is one character to the reader though it is four UTF-16 units.
        QTest::newRow("emoji") << OptionalText(QStringLiteral("\U0001F44D\U0001F3FDa")) << OptionalInt()
                               << QStringLiteral("Apple suggests it after typing \"\U0001F44D\U0001F3FDa\" (2 letters)");
        // The prefix must go in as plain text. If the texts were filled in by chained arg() calls,
        // the `%2` inside the prefix would be replaced by the letter count. The blank counts as a
        // letter, which makes 4.
        QTest::newRow("placeholder-like prefix kept")
            << OptionalText(QStringLiteral("%2 x")) << OptionalInt()
            << QStringLiteral("Apple suggests it after typing \"%2 x\" (4 letters)");
        // The optional holds a value here, but an empty one, so the text falls back to the share.
        // Without a share, as in the last row, it falls back to the unchecked wording.
        QTest::newRow("empty prefix counts as absent") << OptionalText(QString()) << OptionalInt(25)
                                                       << QStringLiteral("Apple suggests it at 25% typed");
        QTest::newRow("neither") << OptionalText() << OptionalInt() << QStringLiteral("Demand not checked yet");
        QTest::newRow("empty prefix, no share") << OptionalText(QString()) << OptionalInt()
                                                << QStringLiteral("Demand not checked yet");
    }

    void typedText()
    {
        QFETCH(OptionalText, prefix);
        QFETCH(OptionalInt, typedPct);
        QFETCH(QString, expected);
        QCOMPARE(demandTypedText(prefix, typedPct), expected);
    }

    void difficulties_data()
    {
        QTest::addColumn<OptionalText>("difficulty");
        QTest::addColumn<int>("sortIndex");
        QTest::addColumn<DynamicColor>("colour");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("shown");

        const QString neutral = QStringLiteral("Not enough rated apps in the top 10 to judge yet");
        // The known words sort from 0 to 2 and everything else shares 3, which puts unknown and
        // absent difficulties after them in ascending order.
        QTest::newRow("Easy") << OptionalText(QStringLiteral("Easy")) << 0 << RDColor::good
                              << QStringLiteral("Easy: the top 10 have few ratings") << QStringLiteral("Easy");
        QTest::newRow("Medium") << OptionalText(QStringLiteral("Medium")) << 1 << RDColor::warn
                                << QStringLiteral("Medium: some established apps in the top 10") << QStringLiteral("Medium");
        QTest::newRow("Hard") << OptionalText(QStringLiteral("Hard")) << 2 << RDColor::bad
                              << QStringLiteral("Hard: big apps hold the top 10") << QStringLiteral("Hard");
        // An absent difficulty shows an en dash, so the tag is never without text.
        QTest::newRow("absent") << OptionalText() << 3 << RDColor::muted << neutral << QStringLiteral("\u2013");
        // Words match exactly. Another case or a trailing blank makes the word unknown: it is
        // shown as sent, but muted and with the neutral help.
        QTest::newRow("lower case") << OptionalText(QStringLiteral("easy")) << 3 << RDColor::muted << neutral
                                    << QStringLiteral("easy");
        QTest::newRow("trailing blank") << OptionalText(QStringLiteral("Easy ")) << 3 << RDColor::muted << neutral
                                        << QStringLiteral("Easy ");
        QTest::newRow("unknown word") << OptionalText(QStringLiteral("Brutal")) << 3 << RDColor::muted << neutral
                                      << QStringLiteral("Brutal");
        // The tag is measured and drawn as it shows the word, so a megabyte would be shaped whole.
        const QString megabyte = QStringLiteral("Hard ").repeated((1 << 20) / 5);
        // The text is 209,715 repeats of 5 characters, so 1,048,575 in all. It starts with a known
        // word but isn't equal to one, so it sorts as unknown. The expected text comes from
        // boundedText() itself, which keeps the test right if the bound changes.
        QTest::newRow("a megabyte, cut to the kit's bound") << OptionalText(megabyte) << 3 << RDColor::muted << neutral
                                                           << boundedText(megabyte);
    }

    void difficulties()
    {
        QFETCH(OptionalText, difficulty);
        QFETCH(int, sortIndex);
        QFETCH(DynamicColor, colour);
        QFETCH(QString, help);
        QFETCH(QString, shown);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((SearchScore{std::nullopt, difficulty}.difficultySortIndex()), sortIndex);
        QVERIFY(difficultyColor(difficulty) == colour);
        const DifficultyTag tag(difficulty, 11.5);
        QCOMPARE(tag.toolTip(), help);
        QCOMPARE(DifficultyTag::shownText(difficulty), shown);
    }

    void badge_data()
    {
        QTest::addColumn<std::optional<SearchScore>>("score");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("hasTag");

        QTest::newRow("no score") << std::optional<SearchScore>() << true << false;
        // A score with neither field set counts as blank, just like no score at all.
        QTest::newRow("empty score") << std::optional<SearchScore>(SearchScore{}) << true << false;
        QTest::newRow("demand only") << std::optional<SearchScore>(SearchScore{2, std::nullopt}) << false << false;
        // The dots exist even when there is no demand: the test reads their level and expects it
        // to be absent. The tag, in contrast, is there only with a difficulty.
        QTest::newRow("difficulty only") << std::optional<SearchScore>(SearchScore{std::nullopt, QStringLiteral("Hard")})
                                         << false << true;
        QTest::newRow("both") << std::optional<SearchScore>(SearchScore{4, QStringLiteral("Easy")}) << false << true;
    }

    void badge()
    {
        QFETCH(std::optional<SearchScore>, score);
        QFETCH(bool, blank);
        QFETCH(bool, hasTag);
        QWidget host;
        // The host owns the badge and deletes it when the test ends.
        auto *badge = new SearchScoreBadge(score, &host);
        // A child is visible only once its parent is shown, so without this the visibility check
        // would fail for every badge that isn't blank.
        host.show();
        QCOMPARE(badge->isBlank(), blank);
        QCOMPARE(badge->isVisible(), !blank);
        if (blank) {
            // A blank badge must take no width in a row, either through its size hint or through a
            // maximum width of 0. It is enough that one of them holds.
            QCOMPARE(badge->sizeHint().width() <= 0 || badge->maximumWidth() == 0, true);
            return;
        }
        QCOMPARE(badge->dots()->level(), score->demand);
        QCOMPARE(badge->tag() != nullptr, hasTag);
        if (hasTag)
            QCOMPARE(badge->tag()->difficulty(), score->difficulty);
    }
};

VELMORA_TEST_MAIN(tst_SearchScore)
#include "tst_SearchScore.moc"
