#include "design/Fonts.h"
#include "design/TextLabel.h"
#include "pages/shared/overview/MilestonesCard.h"
#include "support/HomeSamples.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QPointer>
#include <QTest>

using namespace velmora;
using namespace velmora::overview;

namespace {

using Apps = QList<test::SampleLifetimeApp>;

const test::SampleLifetimeApp kFieldnotes { QStringLiteral("a1"), QStringLiteral("Fieldnotes"), {}, 412, 24, 0.45 };
const test::SampleLifetimeApp kTrailbook { QStringLiteral("a2"), QStringLiteral("Trailbook"), {}, 200, 40, 0.1 };
const test::SampleLifetimeApp kGuide { QStringLiteral("a3"), QStringLiteral("Pocket Field Guide"), {}, 45, 6, 1.2 };

QList<LifetimeEntry> entriesOf(const Apps &apps)
{
    const auto decoded = decodeJson<QList<LifetimeEntry>>(QJsonValue(test::lifetimeSample(apps, QDate(2026, 3, 14))));
    return decoded ? *decoded : QList<LifetimeEntry> {};
}

// The label of `column` that reads `text`, or one that starts with it.
TextLabel *labelIn(const QWidget *card, const QString &column, const QString &text)
{
    const auto *holder = card->findChild<QWidget *>(column);
    if (!holder)
        return nullptr;
    for (TextLabel *label : holder->findChildren<TextLabel *>()) {
        if (label->text().startsWith(text))
            return label;
    }
    return nullptr;
}

// Shows what a layout took in and deletes what left, as the event loop would.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestMilestonesCard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installDesignFonts(); }

    // New entries keep each staying app's column and each staying milestone's row: only the widgets
    // of what changed go or come, and the staying rows read the new figures.
    void newEntriesKeepTheRowsOfWhatStayed_data()
    {
        QTest::addColumn<Apps>("next");
        QTest::addColumn<QString>("changed"); // the column whose widgets may go and come
        test::SampleLifetimeApp faster = kFieldnotes;
        faster.downloadsPerDay = 90;
        QTest::newRow("an app leaves") << Apps { kFieldnotes, kTrailbook } << QStringLiteral("#a3");
        QTest::newRow("an app comes") << Apps { kFieldnotes, kTrailbook, kGuide, { QStringLiteral("a5"), QStringLiteral("Campfire"), {}, 90, 8, 0.3 } }
                                      << QStringLiteral("#a5");
        QTest::newRow("an app's downloads grow") << Apps { faster, kTrailbook, kGuide } << QStringLiteral("#a1");
    }
    void newEntriesKeepTheRowsOfWhatStayed()
    {
        QFETCH(Apps, next);
        QFETCH(QString, changed);
        const QList<LifetimeEntry> before = entriesOf({ kFieldnotes, kTrailbook, kGuide });
        const QList<LifetimeEntry> after = entriesOf(next);
        QVERIFY(!before.isEmpty() && !after.isEmpty());
        MilestonesCard card(before);
        card.resize(900, 600);
        card.show();
        const QPointer<TextLabel> launched = labelIn(&card, QStringLiteral("a1"), QStringLiteral("Launched"));
        const QPointer<TextLabel> nextOfFirst = labelIn(&card, QStringLiteral("a1"), QStringLiteral("Next: "));
        QVERIFY(launched && nextOfFirst);
        const QString nextBefore = nextOfFirst->text();
        WidgetCensus census(&card);

        card.setInput(after);
        settle();

        const QStringList gone = census.goneOutside({ changed });
        QVERIFY2(gone.isEmpty(), qPrintable(gone.join(QLatin1Char('\n'))));
        QStringList born = census.born();
        born.removeIf([&changed](const QString &path) { return path.contains(changed); });
        QVERIFY2(born.isEmpty(), qPrintable(born.join(QLatin1Char('\n'))));
        QCOMPARE(labelIn(&card, QStringLiteral("a1"), QStringLiteral("Launched")), launched.data());
        QCOMPARE(labelIn(&card, QStringLiteral("a1"), QStringLiteral("Next: ")), nextOfFirst.data());
        QVERIFY(launched->isVisible());
        QCOMPARE(nextOfFirst->text() != nextBefore, changed == QLatin1String("#a1"));

        // What is shown is what a card made from the new entries shows.
        MilestonesCard fresh(after);
        QStringList shown, expected;
        for (const TextLabel *label : card.findChildren<TextLabel *>())
            if (label->isVisibleTo(&card))
                shown.append(label->text());
        for (const TextLabel *label : fresh.findChildren<TextLabel *>())
            if (label->isVisibleTo(&fresh))
                expected.append(label->text());
        shown.sort();
        expected.sort();
        QCOMPARE(shown, expected);
    }

    // An answer that repeats an app, or one of its milestones, shows each once in its first place: the
    // card reads as the card of the list without repeats and holds as many widgets, so a hundred thousand
    // repeats cost no widgets.
    void repeatsAreShownOnce_data()
    {
        QTest::addColumn<int>("times");
        QTest::newRow("2,000 times") << 2000;
        QTest::newRow("100,000 times") << 100000;
    }
    void repeatsAreShownOnce()
    {
        QFETCH(int, times);
        const QList<LifetimeEntry> plain = entriesOf({ kFieldnotes, kTrailbook });
        QCOMPARE(plain.size(), 2);
        QVERIFY(plain.first().lifetime && plain.first().lifetime->milestones.size() >= 2);
        QList<LifetimeEntry> repeated = plain;
        QList<AppLifetime::Milestone> &milestones = repeated.first().lifetime->milestones;
        QList<AppLifetime::Milestone> many;
        many.reserve(milestones.size() + times);
        many.append(milestones.first());
        for (int i = 0; i < times; ++i)
            many.append(milestones.at(i % 2));
        many.append(milestones.mid(1));
        milestones = many;
        for (int i = 0; i < times; ++i)
            repeated.append(plain.at(1));

        const auto texts = [](const MilestonesCard &card) {
            QStringList all;
            for (const TextLabel *label : card.findChildren<TextLabel *>())
                all.append(label->text());
            return all;
        };
        MilestonesCard card(repeated);
        MilestonesCard expected(plain);
        QCOMPARE(texts(card), texts(expected));
        QCOMPARE(card.findChildren<QWidget *>().size(), expected.findChildren<QWidget *>().size());
    }

    // Two milestones whose kind, day and label read the same once joined with "-" are two milestones:
    // each shows its own row.
    void milestonesWhosePartsJoinAlikeShowBoth()
    {
        QList<LifetimeEntry> entries = entriesOf({ kFieldnotes });
        QVERIFY(!entries.isEmpty() && entries.first().lifetime);
        const QString day = QStringLiteral("2025-06-01");
        AppLifetime::Milestone first { QStringLiteral("k"), QStringLiteral("x-2025-06-01-yonder"), day, std::nullopt, std::nullopt };
        AppLifetime::Milestone second { QStringLiteral("k-2025-06-01-x"), QStringLiteral("yonder"), day, std::nullopt, std::nullopt };
        QCOMPARE(first.id(), second.id());
        entries.first().lifetime->milestones = { first, second };

        MilestonesCard card(entries);
        QVERIFY(labelIn(&card, QStringLiteral("a1"), first.label));
        QVERIFY(labelIn(&card, QStringLiteral("a1"), second.label));
    }

    // Down to one app, the column drops the app's name: it is the card's only app.
    void oneAppLeftShowsNoName()
    {
        MilestonesCard card(entriesOf({ kFieldnotes, kTrailbook }));
        card.show();
        const QPointer<TextLabel> name = labelIn(&card, QStringLiteral("a1"), QStringLiteral("Fieldnotes"));
        QVERIFY(name && name->isVisible());
        card.setInput(entriesOf({ kFieldnotes }));
        settle();
        QVERIFY(name);
        QVERIFY(!name->isVisible());
        QVERIFY(!card.findChild<QWidget *>(QStringLiteral("a2")));
    }
};

VELMORA_TEST_MAIN(TestMilestonesCard)
#include "tst_MilestonesCard.moc"
