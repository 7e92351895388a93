/*
 * Checks how a lookup result becomes an app hit, how storefronts are found, listed and remembered,
 * and how typed text is read as an app link, an id or a search. Hits and typed input are flattened
 * into one line of text, so a table row can state the whole expected outcome and a mismatch shows
 * in full. The storefront and recent-country checks call the functions directly and compare
 * country codes in order.
 */
#include "checks/AppStoreHit.h"
#include "checks/Storefront.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

namespace {

// Dereferences the parse result unchecked, so the text must be valid JSON.
JSONValue json(const QByteArray &text)
{
    return *JSONValue::parse(text);
}

// Keeps the order of the rows, so comparisons also check sorting and recency.
QStringList codes(const QList<Storefront> &rows)
{
    QStringList list;
    for (const Storefront &row : rows)
        list.append(row.code);
    return list;
}

// A hit as one comparable line.
QString describe(const std::optional<AppStoreHit> &hit)
{
    if (!hit)
        return QStringLiteral("none");
    QStringList shots;
    for (const QUrl &url : hit->screenshots)
        shots.append(url.toString());
    // The first arg call fills %1 with the id. The second passes all eight strings at once, so a
    // percent sign and digit inside a name are not taken for a placeholder. A missing optional
    // prints "-", but an empty list prints nothing, hence the bare ends of many expected lines.
    return QStringLiteral("%1 %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9")
        .arg(hit->id)
        .arg(hit->name, hit->developer.value_or(QStringLiteral("-")), hit->iconURL ? hit->iconURL->toString() : QStringLiteral("-"),
             hit->category.value_or(QStringLiteral("-")), hit->ratingText().value_or(QStringLiteral("-")), hit->price.value_or(QStringLiteral("-")),
             hit->devices.join(QLatin1Char(',')), shots.join(QLatin1Char(',')));
}

} // namespace

class tst_AppStoreHit : public QObject
{
    Q_OBJECT

private slots:
    void hits_data()
    {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QString>("expected");

        // sellerName wins over artistName, and 4.66 is shown as 4.7. The devices shrink to iPad
        // and Mac, in that order although the Mac comes first in the input, and the 7 is skipped.
        // The empty screenshot list gives way to the iPad one, from which only the web address is
        // kept.
        QTest::newRow("full") << QByteArray("{\"trackId\":42,\"trackName\":\"Snapfix\",\"sellerName\":\"Quen\",\"artistName\":\"Q\",\"artworkUrl100\":\"https://i.example/100.png\","
                                            "\"primaryGenreName\":\"Photo\",\"averageUserRating\":4.66,\"userRatingCount\":10,\"formattedPrice\":\"Free\","
                                            "\"supportedDevices\":[\"MacDesktop-MacDesktop\",\"iPadPro-iPadPro\",7],\"screenshotUrls\":[],"
                                            "\"ipadScreenshotUrls\":[\"https://i.example/s1.png\",\"not a url\",3]}")
                              << QStringLiteral("42 Snapfix | Quen | https://i.example/100.png | Photo | ★ 4.7 | Free | iPad,Mac | https://i.example/s1.png");
        // A fractional id is truncated to 42, artistName stands in for the missing seller, and a
        // whole rating still gets one decimal.
        QTest::newRow("double id, artist, whole rating") << QByteArray("{\"trackId\":42.9,\"trackName\":\"A\",\"artistName\":\"Art\",\"averageUserRating\":5,\"userRatingCount\":3}")
                                                         << QStringLiteral("42 A | Art | - | - | ★ 5.0 | - |  | ");
        QTest::newRow("no ratings yet") << QByteArray("{\"trackId\":1,\"trackName\":\"A\",\"averageUserRating\":0,\"userRatingCount\":0}")
                                        << QStringLiteral("1 A | - | - | - | New | - |  | ");
        // A count without an average reads as "New", just like a count of 0. With neither member,
        // as in the next row, there is no rating text at all.
        QTest::newRow("count without average") << QByteArray("{\"trackId\":1,\"trackName\":\"A\",\"userRatingCount\":4}") << QStringLiteral("1 A | - | - | - | New | - |  | ");
        // The 512 artwork is tried before the 100 one. Being present ends the search even when it
        // is not a string, so the valid smaller address goes unused.
        QTest::newRow("artwork 512 not a string hides later ones")
            << QByteArray("{\"trackId\":1,\"trackName\":\"A\",\"artworkUrl512\":5,\"artworkUrl100\":\"https://i.example/1.png\"}") << QStringLiteral("1 A | - | - | - | - | - |  | ");
        QTest::newRow("artwork not a web address") << QByteArray("{\"trackId\":1,\"trackName\":\"A\",\"artworkUrl512\":\"file:///etc/passwd\"}")
                                                   << QStringLiteral("1 A | - | - | - | - | - |  | ");
        // The id must be a JSON number here, whereas lookupInt also accepts digits in a string.
        QTest::newRow("string id") << QByteArray("{\"trackId\":\"42\",\"trackName\":\"A\"}") << QStringLiteral("none");
        QTest::newRow("no name") << QByteArray("{\"trackId\":42}") << QStringLiteral("none");
        QTest::newRow("empty object") << QByteArray("{}") << QStringLiteral("none");
        QTest::newRow("huge double id") << QByteArray("{\"trackId\":1e300,\"trackName\":\"A\"}") << QStringLiteral("none");
    }

    void hits()
    {
        QFETCH(QByteArray, result);
        QFETCH(QString, expected);
        QCOMPARE(describe(AppStoreHit::fromLookupResult(json(result))), expected);
    }

    void storefronts()
    {
        QCOMPARE(Storefront::all().size(), 42);
        // Codes match regardless of case and surrounding blanks. The empty Storefront as a
        // fallback turns a failed lookup into a plain mismatch.
        QCOMPARE(Storefront::find(QStringLiteral(" US ")).value_or(Storefront {}).name, QStringLiteral("United States"));
        QVERIFY(!Storefront::find(QStringLiteral("uk")));
        QVERIFY(!Storefront::find(std::nullopt));

        // The unknown "xx" is dropped and "FR" counts as a repeat of "fr", which leaves two
        // recents. Those are taken out of the others: 42 - 2 = 40.
        const auto all = storefrontChoices({ QStringLiteral("fr"), QStringLiteral("xx"), QStringLiteral("FR"), QStringLiteral("de") }, QString());
        QCOMPARE(codes(all.recent), (QStringList { QStringLiteral("fr"), QStringLiteral("de") }));
        QCOMPARE(all.others.size(), 40);
        QCOMPARE(all.others.first().name, QStringLiteral("Argentina"));

        // With this search text the recents come back empty, and the matches are found by part of
        // the name.
        const auto united = storefrontChoices({ QStringLiteral("fr") }, QStringLiteral(" united "));
        QVERIFY(united.recent.isEmpty());
        QCOMPARE(codes(united.others), (QStringList { QStringLiteral("ae"), QStringLiteral("gb"), QStringLiteral("us") }));
        QCOMPARE(codes(storefrontChoices({}, QStringLiteral("turk")).others), QStringList { QStringLiteral("tr") });
        // The search text is matched against codes too, ignoring case.
        QCOMPARE(codes(storefrontChoices({}, QStringLiteral("GB")).others), QStringList { QStringLiteral("gb") });
    }

    void flagsAndRecents()
    {
        // A flag is a pair of regional indicator characters, one for each letter, so anything but
        // two letters gives an empty string.
        QCOMPARE(flagEmoji(QStringLiteral("US")), QString::fromUtf8("\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8"));
        QCOMPARE(flagEmoji(QStringLiteral("u1")), QString());
        QCOMPARE(flagEmoji(QStringLiteral("usa")), QString());
        QCOMPARE(flagEmoji(QString()), QString());

        const QStringList recent { QStringLiteral("fr"), QStringLiteral("de"), QStringLiteral("jp") };
        // A known country moves to the front instead of appearing twice. In the next check the new
        // "gb" pushes "jp" out, because the limit is 3.
        QCOMPARE(pushRecentCountry(QStringLiteral("de"), recent, 3), (QStringList { QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("jp") }));
        QCOMPARE(pushRecentCountry(QStringLiteral(" GB"), recent, 3), (QStringList { QStringLiteral("gb"), QStringLiteral("fr"), QStringLiteral("de") }));
        const QStringList long_ { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") };
        // An unknown code returns the list untouched, so its four entries stay although the limit
        // is 3.
        QCOMPARE(pushRecentCountry(QStringLiteral("xx"), long_, 3), long_);
    }

    void typedInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // The country comes from the path in lower case, the id from the digits after "id", and
        // the query is ignored.
        QTest::newRow("product link") << QStringLiteral(" https://apps.apple.com/GB/app/snapfix/id1234567890?l=en ") << QStringLiteral("app 1234567890 gb");
        // Seven bare digits are read as an id, while the five in the next row are taken as search
        // text.
        QTest::newRow("bare id") << QStringLiteral("1234567") << QStringLiteral("app 1234567 -");
        QTest::newRow("short number") << QStringLiteral("12345") << QStringLiteral("search 12345");
        QTest::newRow("name") << QStringLiteral("  Snap fix ") << QStringLiteral("search Snap fix");
        // A number too large for 64 bits is not an error: the whole text becomes a search.
        QTest::newRow("id too large") << QStringLiteral("id99999999999999999999") << QStringLiteral("search id99999999999999999999");
        QTest::newRow("blank") << QStringLiteral(" \n ") << QStringLiteral("none");
    }

    void typedInput()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto input = parseAppStoreLink(text);
        QString got = QStringLiteral("none");
        // Input that is blank has no value, so its presence is tested before its kind. A link
        // without a country prints "-".
        if (input && input->kind == AppStoreInput::Kind::Search)
            got = QStringLiteral("search ") + input->text;
        else if (input)
            got = QStringLiteral("app %1 %2").arg(input->id).arg(input->country.value_or(QStringLiteral("-")));
        QCOMPARE(got, expected);
    }
};

VELMORA_TEST_GUILESS_MAIN(tst_AppStoreHit)
#include "tst_AppStoreHit.moc"
