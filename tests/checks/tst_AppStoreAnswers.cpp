/*
 * Feeds hand-written answer bodies to the parsers for App Store search, hints, lookups and
 * reviews, and to the property list reader, without any network. QTest calls a slot ending in
 * _data to fill a table, then runs the slot of the same name once per row; QFETCH finds a column
 * by name, so names and types must match in both. The helpers at the top build XML and binary
 * property lists byte by byte. The tables mainly fix which bodies are refused as a whole, which
 * count as empty, and which only lose their unusable items.
 */
#include "checks/AppStoreLookup.h"
#include "checks/AppStoreSearch.h"
#include "checks/AppStoreSuggest.h"
#include "checks/PropertyList.h"
#include "support/TestMain.h"

#include <QTest>

using namespace velmora;

// QTest stores table cells as QVariant values, so the element type of the ids column has to be
// known to Qt's meta-type system.
Q_DECLARE_METATYPE(QList<qint64>)

namespace {

// The inner markup goes in verbatim, without escaping, so callers pass finished elements. The
// result ends in the 8 characters of the closing plist tag, which the truncated row of hints_data
// relies on.
QByteArray plist(const QByteArray &inner)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">"
           + inner + "</plist>";
}

// Numbering starts at 1, so a term's number is also its position: hintDicts(2) yields "term 1" and
// "term 2". A count of 0 gives no markup at all.
QByteArray hintDicts(int count)
{
    QByteArray dicts;
    for (int i = 1; i <= count; ++i)
        dicts += "<dict><key>term</key><string>term " + QByteArray::number(i) + "</string></dict>";
    return dicts;
}

// A binary property list {"hints": [{"term": "pho"}]}, written by hand: objects, offsets, trailer.
QByteArray binaryHints()
{
    QByteArray data = "bplist00";
    // Offsets count from the start of the file, so the first object sits at 8, right after the
    // 8-byte header.
    QList<int> offsets;
    // Notes where the object starts before appending it. The order of the calls therefore decides
    // the reference numbers that the dicts and the array use.
    auto add = [&](const QByteArray &object) {
        offsets.append(int(data.size()));
        data += object;
    };
    add(QByteArray("\xD1\x01\x02", 3)); // 0: dict of 1: key ref 1, value ref 2
    // In a marker byte the high half gives the type and the low half the length: 0x55 is an ASCII
    // string of 5 characters. The escape ends at the h because that is no hex digit; a word
    // starting with a to f would be swallowed into it.
    add("\x55hints"); // 1
    add(QByteArray("\xA1\x03", 2)); // 2: array [ref 3]
    add(QByteArray("\xD1\x04\x05", 3)); // 3: dict {ref 4: ref 5}
    add("\x54term"); // 4
    add("\x53pho"); // 5
    // The objects take 3, 6, 2, 3, 5 and 4 bytes after the header, so the table begins at 8 + 23 =
    // 31.
    const int table = int(data.size());
    // One byte per offset is enough because the largest one is 27. Objects reaching past 255 would
    // need a wider offset size in the trailer.
    for (const int offset : offsets)
        data += char(offset);
    // The trailer is always 32 bytes. Its last three fields are 8-byte big-endian numbers, so for
    // values below 256 only their final bytes, 15, 23 and 31, have to be set.
    QByteArray trailer(32, '\0');
    trailer[6] = 1; // offset size
    trailer[7] = 1; // reference size
    trailer[15] = char(offsets.size());
    trailer[23] = 0; // top object
    trailer[31] = char(table);
    return data + trailer;
}

// A binary property list [s, s, …] of `copies` references to one string of `size` letters.
QByteArray repeatedString(int copies, int size)
{
    // The references are one byte each, so the data grows by copies + size while a reader that
    // copies the string produces copies * size. With 10,000 copies of 1 MiB, an input of about 1
    // MiB would unfold to nearly 10 GiB.
    QByteArray data = "bplist00";
    const int arrayAt = int(data.size());
    // A low half of F means the count does not fit in the marker and follows as an integer object.
    data += char(0xAF);
    data += char(0x12); // the count as a 4-byte integer
    // Binary property lists are big-endian, so the highest byte goes first: 33 copies become 00 00
    // 00 21.
    for (int shift = 24; shift >= 0; shift -= 8)
        data += char((copies >> shift) & 0xff);
    // Each reference names object 1, the string written next; object 0 is this array.
    data += QByteArray(copies, char(1));
    const int stringAt = int(data.size());
    // An ASCII string whose length follows as an integer, in the same way as the array's count.
    data += char(0x5F);
    data += char(0x12);
    for (int shift = 24; shift >= 0; shift -= 8)
        data += char((size >> shift) & 0xff);
    data += QByteArray(size, 'a');
    // The header, both markers and both counts take 20 bytes, so the table starts at 20 + copies +
    // size.
    const qint64 table = data.size();
    for (const int offset : { arrayAt, stringAt })
        for (int shift = 24; shift >= 0; shift -= 8)
            data += char((offset >> shift) & 0xff);
    QByteArray trailer(32, '\0');
    // One byte would not hold the string's offset of 14 + copies for the largest row, where it is
    // 10,014. The loop that writes the table must use this same width.
    trailer[6] = 4; // offset size
    trailer[7] = 1; // reference size
    trailer[15] = 2; // objects
    trailer[23] = 0; // top object
    // The table's place can exceed one byte, so all 8 bytes are filled, from the lowest at index
    // 31 back to the highest at 24.
    for (int i = 0; i < 8; ++i)
        trailer[31 - i] = char((table >> (8 * i)) & 0xff);
    return data + trailer;
}

} // namespace

class tst_AppStoreAnswers : public QObject
{
    Q_OBJECT

private slots:
    // A missing or null "bubbles" is an empty answer, while one of the wrong type makes the whole
    // body bad. Inside a result object, an unusable id only drops that result.
    void searchResults_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<bool>("bad");

        QTest::newRow("empty object") << QByteArray("{}") << QList<qint64> {} << false;
        QTest::newRow("empty bubbles") << QByteArray(R"({"bubbles":[]})") << QList<qint64> {} << false;
        QTest::newRow("null bubbles") << QByteArray(R"({"bubbles":null})") << QList<qint64> {} << false;
        // Whole numbers and strings that read completely as one are kept, with either sign, so
        // "+8" gives 8. "12a", null, a missing id, 1.5 and the empty string are passed over
        // without failing the rest.
        QTest::newRow("id kinds") << QByteArray(R"({"bubbles":[{"results":[{"id":"123"},{"id":45},{"id":"12a"},{"id":null},{},{"id":1.5},{"id":"-7"},{"id":"+8"},{"id":""}]}]})")
                                  << QList<qint64> { 123, 45, -7, 8 } << false;
        QTest::newRow("duplicates stay") << QByteArray(R"({"bubbles":[{"results":[{"id":5},{"id":5}]}]})") << QList<qint64> { 5, 5 } << false;
        // Just the first bubble is read. It has no results here, so the 9 in the second does not
        // appear.
        QTest::newRow("later bubbles ignored") << QByteArray(R"({"bubbles":[{"name":"x"},{"results":[{"id":9}]}]})") << QList<qint64> {} << false;
        // The first id exceeds the 64-bit maximum of 9223372036854775807. It is dropped, not
        // clamped, and the 3 after it survives.
        QTest::newRow("id beyond 64 bits") << QByteArray(R"({"bubbles":[{"results":[{"id":"99999999999999999999"},{"id":3}]}]})") << QList<qint64> { 3 }
                                           << false;
        QTest::newRow("top-level array") << QByteArray("[]") << QList<qint64> {} << true;
        QTest::newRow("not json") << QByteArray("<html>") << QList<qint64> {} << true;
        QTest::newRow("bubbles not array") << QByteArray(R"({"bubbles":{}})") << QList<qint64> {} << true;
        // An element that is not an object fails the whole body, unlike an object with an unusable
        // id.
        QTest::newRow("result not object") << QByteArray(R"({"bubbles":[{"results":[5]}]})") << QList<qint64> {} << true;
        QTest::newRow("bubble not object") << QByteArray(R"({"bubbles":[1]})") << QList<qint64> {} << true;
    }

    void searchResults()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<qint64>, ids);
        QFETCH(bool, bad);
        // The ids are compared only for a body that was read, and the error only for one that was
        // not, so the ids cell of a bad row plays no part.
        const auto parsed = AppStoreSearch::parseResults(body);
        QCOMPARE(!parsed, bad);
        if (parsed)
            QCOMPARE(*parsed, ids);
        else
            QCOMPARE(parsed.error(), AppStoreFailure::badBody());
    }

    void searchResultsKeepTheFirst200()
    {
        // The ids run from 1 to 250 in order, so a last value of 200 shows that the surplus is cut
        // from the end. Keeping the last 200 would end at 250.
        QByteArray items;
        for (int i = 1; i <= 250; ++i)
            items += (i > 1 ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + "}";
        const auto parsed = AppStoreSearch::parseResults(R"({"bubbles":[{"results":[)" + items + "]}]}");
        QVERIFY(parsed);
        QCOMPARE(parsed->size(), 200);
        QCOMPARE(parsed->last(), 200);
    }

    // Lenient where the search parser is strict: with a dict at the top, a wrongly shaped "hints"
    // gives an empty list. Only an unreadable property list or another top-level type counts as
    // bad.
    void hints_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("terms");
        QTest::addColumn<bool>("bad");

        // The blanks around "photo editor" go and the tab inside "pho\tto" stays. The blank term,
        // the integer term and the dict without a term are dropped, which leaves two of five.
        QTest::newRow("trimming and dropping")
            << plist("<dict><key>hints</key><array>"
                     "<dict><key>term</key><string>  photo editor </string></dict>"
                     "<dict><key>term</key><string>pho\tto</string></dict>"
                     "<dict><key>term</key><string>   </string></dict>"
                     "<dict><key>term</key><integer>42</integer></dict>"
                     "<dict><key>priority</key><integer>1</integer></dict>"
                     "</array></dict>")
            << QStringList { QStringLiteral("photo editor"), QStringLiteral("pho\tto") } << false;
        // Trimming takes the leading tab but leaves the line feed at the end, so a general
        // whitespace trim would break this row.
        QTest::newRow("line break kept") << plist("<dict><key>hints</key><array><dict><key>term</key><string>\tab\n</string></dict></array></dict>")
                                         << QStringList { QStringLiteral("ab\n") } << false;
        QTest::newRow("no hints") << plist("<dict><key>title</key><string>x</string></dict>") << QStringList {} << false;
        QTest::newRow("hints not array") << plist("<dict><key>hints</key><string>x</string></dict>") << QStringList {} << false;
        // One element that is not a dict empties the whole list, even though "a" before it is
        // usable, and still is no failure.
        QTest::newRow("a hint not a dict") << plist("<dict><key>hints</key><array><dict><key>term</key><string>a</string></dict><string>b</string></array></dict>")
                                           << QStringList {} << false;
        QTest::newRow("duplicates stay") << plist("<dict><key>hints</key><array>" + hintDicts(1) + hintDicts(1) + "</array></dict>")
                                         << QStringList { QStringLiteral("term 1"), QStringLiteral("term 1") } << false;
        QTest::newRow("top-level array") << plist("<array><dict><key>term</key><string>a</string></dict></array>") << QStringList {} << true;
        QTest::newRow("not a plist") << QByteArray("<html><body>busy</body></html>") << QStringList {} << true;
        // Cutting 8 characters removes exactly the closing plist tag; the dict and the array were
        // never closed either.
        QTest::newRow("truncated") << plist("<dict><key>hints</key><array>").chopped(8) << QStringList {} << true;
        QTest::newRow("binary") << binaryHints() << QStringList { QStringLiteral("pho") } << false;
        // 20 bytes end inside the objects and are fewer than the 32 the trailer alone needs.
        QTest::newRow("binary cut short") << binaryHints().left(20) << QStringList {} << true;
    }

    void hints()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, terms);
        QFETCH(bool, bad);
        const auto parsed = AppStoreSuggest::parseHints(body);
        QCOMPARE(!parsed, bad);
        if (parsed)
            QCOMPARE(*parsed, terms);
    }

    // 25 numbered terms go in, so "term 20" at the end shows that the first 20 are kept in order.
    void hintsKeepTheFirst20()
    {
        const auto parsed = AppStoreSuggest::parseHints(plist("<dict><key>hints</key><array>" + hintDicts(25) + "</array></dict>"));
        QVERIFY(parsed);
        QCOMPARE(parsed->size(), 20);
        QCOMPARE(parsed->last(), QStringLiteral("term 20"));
    }

    void selfReferringBinaryPlistEnds()
    {
        // An array whose two elements are the array itself: without a budget this walks 2^64 paths.
        QByteArray data = "bplist00";
        // The marker 0xA2 is an array of two, and both references are 0, its own number. The
        // explicit length matters because the zero bytes would otherwise end the literal early.
        data += QByteArray("\xA2\x00\x00", 3);
        // The whole offset table: the single object starts at 8, right after the header.
        data += char(8);
        QByteArray trailer(32, '\0');
        trailer[6] = 1;
        trailer[7] = 1;
        trailer[15] = 1;
        // The table follows the 8-byte header and the 3-byte array. The top object stays 0 from
        // the zero fill.
        trailer[31] = char(11);
        QVERIFY(!readPropertyList(data + trailer));
    }

    // One large string named many times is copied each time: the copies have a budget, the few a real
    // answer shares are read.
    void repeatedLargeStringHasABudget_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("read");
        // The 32 and 33 rows enclose the limit: 32 MiB of copied text is read and 33 MiB is
        // refused. Changing the reader's budget means moving these two rows.
        QTest::newRow("3 copies of 1 MiB") << 3 << true;
        QTest::newRow("32 copies of 1 MiB") << 32 << true;
        QTest::newRow("33 copies of 1 MiB") << 33 << false;
        QTest::newRow("10,000 copies of 1 MiB") << 10000 << false;
    }

    void repeatedLargeStringHasABudget()
    {
        QFETCH(int, copies);
        QFETCH(bool, read);
        const std::optional<JSONValue> value = readPropertyList(repeatedString(copies, 1 << 20));
        QCOMPARE(value.has_value(), read);
        // A refused list has no value to look into. For the others, the length of the last element
        // shows that late copies are complete and not cut short.
        if (read) {
            QCOMPARE(value->array()->size(), copies);
            QCOMPARE(value->array()->last().toString()->size(), 1 << 20);
        }
    }

    void lookupResults_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QByteArray>("expected"); // the kept results as JSON, or "badBody"

        const QStringList app { QStringLiteral("trackId"), QStringLiteral("trackName") };
        // The artist, "x" and 4 are dropped. A missing wrapperType, or one that is not a string
        // such as 7, does not exclude a result. What remains is cut down to the requested fields,
        // so price and wrapperType disappear.
        QTest::newRow("kept and reduced")
            << QByteArray(R"({"results":[{"wrapperType":"software","trackId":1,"trackName":"A","price":0},{"wrapperType":"artist","trackId":2},{"trackId":3},"x",4,{"wrapperType":7,"trackId":5}]})")
            << app << QByteArray(R"([{"trackId":1,"trackName":"A"},{"trackId":3},{"trackId":5}])");
        QTest::newRow("only trackId") << QByteArray(R"({"results":[{"wrapperType":"software","trackId":1,"trackName":"A"}]})") << QStringList { QStringLiteral("trackId") }
                                      << QByteArray(R"([{"trackId":1}])");
        // With no fields requested, a kept result becomes an empty object and is not left out.
        QTest::newRow("empty field set") << QByteArray(R"({"results":[{"trackId":1}]})") << QStringList {} << QByteArray("[{}]");
        QTest::newRow("empty results") << QByteArray(R"({"results":[]})") << app << QByteArray("[]");
        // Unlike a missing "bubbles" in a search, a missing "results" is a bad body, even beside a
        // count of 0.
        QTest::newRow("no results") << QByteArray(R"({"resultCount":0})") << app << QByteArray("badBody");
        QTest::newRow("results not array") << QByteArray(R"({"results":{}})") << app << QByteArray("badBody");
        QTest::newRow("top-level array") << QByteArray("[]") << app << QByteArray("badBody");
        QTest::newRow("not json") << QByteArray("<html>") << app << QByteArray("badBody");
    }

    void lookupResults()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, fields);
        QFETCH(QByteArray, expected);
        const auto parsed = AppStoreLookup::parseResults(body, QSet<QString>(fields.cbegin(), fields.cend()));
        if (expected == "badBody") {
            QVERIFY(!parsed);
            QCOMPARE(parsed.error(), AppStoreFailure::badBody());
            return;
        }
        QVERIFY(parsed);
        // Comparing the serialized text checks the kept members, their order and the order of the
        // results in one step.
        QCOMPARE(JSONValue(*parsed).toJson(), expected);
    }

    // wrapperType is not among the app fields although parseResults filters by it, so the filter
    // has to look at a result before the fields are reduced.
    void fieldSets()
    {
        QCOMPARE(appLookupFields().size(), 15);
        QVERIFY(appLookupFields().contains(QStringLiteral("artworkUrl512")));
        QVERIFY(!appLookupFields().contains(QStringLiteral("wrapperType")));
        QCOMPARE(ratingLookupFields(),
                 (QSet<QString> { QStringLiteral("trackId"), QStringLiteral("trackName"), QStringLiteral("averageUserRating"), QStringLiteral("userRatingCount") }));
    }

    // Only a body that is not JSON fails. Valid JSON of an unexpected shape, even a top-level
    // array, counts as no reviews.
    void reviewFeed_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("array") << QByteArray(R"({"feed":{"entry":[{"id":1},{"id":2}]}})") << QByteArray(R"([{"id":1},{"id":2}])");
        // A feed with one review may hold the object itself in place of an array; it comes back as
        // a list of one.
        QTest::newRow("single object") << QByteArray(R"({"feed":{"entry":{"id":1}}})") << QByteArray(R"([{"id":1}])");
        QTest::newRow("string entry") << QByteArray(R"({"feed":{"entry":"x"}})") << QByteArray("[]");
        QTest::newRow("no entry") << QByteArray(R"({"feed":{}})") << QByteArray("[]");
        QTest::newRow("no feed") << QByteArray(R"({})") << QByteArray("[]");
        QTest::newRow("top-level array") << QByteArray(R"([1])") << QByteArray("[]");
        QTest::newRow("not json") << QByteArray("oops") << QByteArray("badBody");
    }

    void reviewFeed()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        const auto parsed = AppStoreLookup::parseReviews(body);
        if (expected == "badBody") {
            QVERIFY(!parsed);
            return;
        }
        QVERIFY(parsed);
        QCOMPARE(JSONValue(*parsed).toJson(), expected);
    }

    // The cell holds the raw JSON of the value, so the string "12" and the number 12 are separate
    // cases.
    void lookupIntReadings_data()
    {
        QTest::addColumn<QByteArray>("json"); // the member's value; empty for a missing member
        QTest::addColumn<QString>("expected");

        QTest::newRow("integer") << QByteArray("12") << QStringLiteral("12");
        QTest::newRow("string") << QByteArray(R"("12")") << QStringLiteral("12");
        QTest::newRow("signed strings") << QByteArray(R"("-12")") << QStringLiteral("-12");
        QTest::newRow("plus string") << QByteArray(R"("+12")") << QStringLiteral("12");
        QTest::newRow("fraction truncated") << QByteArray("12.9") << QStringLiteral("12");
        // Truncation goes toward zero, so -12.9 gives -12, where rounding down would give -13.
        QTest::newRow("negative fraction truncated") << QByteArray("-12.9") << QStringLiteral("-12");
        QTest::newRow("letters") << QByteArray(R"("12a")") << QStringLiteral("none");
        QTest::newRow("empty string") << QByteArray(R"("")") << QStringLiteral("none");
        // This is one more than the largest signed 64-bit number.
        QTest::newRow("string beyond 64 bits") << QByteArray(R"("9223372036854775808")") << QStringLiteral("none");
        QTest::newRow("bool") << QByteArray("true") << QStringLiteral("none");
        // Converting a double beyond the integer's range is undefined in C++, so the range has to
        // be checked before the conversion.
        QTest::newRow("huge number") << QByteArray("1e300") << QStringLiteral("none");
        QTest::newRow("null") << QByteArray("null") << QStringLiteral("none");
        QTest::newRow("array") << QByteArray("[12]") << QStringLiteral("none");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("none");
    }

    void lookupIntReadings()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // Stays empty for the missing row, which keeps an absent member apart from a member that
        // is JSON null.
        std::optional<JSONValue> value;
        // The parse result is dereferenced unchecked, so a new row must hold valid JSON or be
        // empty.
        if (!json.isEmpty())
            value = *JSONValue::parse(json);
        const auto number = lookupInt(value);
        QCOMPARE(number ? QString::number(*number) : QStringLiteral("none"), expected);
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
VELMORA_TEST_GUILESS_MAIN(tst_AppStoreAnswers)
#include "tst_AppStoreAnswers.moc"
