#include "design/SelectableText.h"
#include "design/TextLabel.h"
#include "pages/rankings/CompareLegend.h"
#include "pages/rankings/PivotTexts.h"
#include "pages/rankings/RankPopovers.h"
#include "pages/rankings/RankingsContent.h"
#include "support/TestMain.h"

#include <QDate>
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QTest>

using namespace velmora;
using namespace velmora::rankings;

Q_DECLARE_METATYPE(velmora::rankings::DateHeaderInfo)
Q_DECLARE_METATYPE(velmora::rankings::DateLabelStyle)

namespace rankings_widgets {

QString lines(int count, const QString &word)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << word + QLatin1Char(' ') + QString::number(i);
    return out.join(QLatin1Char('\n'));
}

RankingsData::Loose loose(const QString &text)
{
    RankingsData::Loose value;
    value.text = text;
    return value;
}

PivotInput daysOfRanks(int days)
{
    PivotInput input;
    RankingsData::Row row;
    row.keywordId = QStringLiteral("k1");
    row.term = QStringLiteral("habit tracker");
    for (int d = 0; d < days; ++d) {
        input.dates << QDate(2026, 1, 1).addDays(d).toString(Qt::ISODate);
        row.ranksByDate.insert(input.dates.last(), 5);
    }
    input.rows = { row };
    return input;
}

} // namespace rankings_widgets

using namespace rankings_widgets;

class tst_RankingsWidgets final : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The ring stands for each search's best when the comparison is against it, else for the rank then.
    void compareLegendNamesItsMarks_data()
    {
        QTest::addColumn<bool>("best");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("against a time") << false << QStringList({ QStringLiteral("Then"), QStringLiteral("Now"), QStringLiteral("Top 10") });
        QTest::newRow("against each best") << true << QStringList({ QStringLiteral("Best"), QStringLiteral("Now"), QStringLiteral("Top 10") });
    }
    void compareLegendNamesItsMarks()
    {
        QFETCH(bool, best);
        QFETCH(QStringList, texts);
        CompareLegend legend;
        legend.setBest(!best);
        legend.setBest(best);
        QCOMPARE(legend.texts(), texts);
        // The texts stand in item order on screen too.
        legend.adjustSize();
        QList<TextLabel *> labels = legend.findChildren<TextLabel *>();
        std::sort(labels.begin(), labels.end(), [&](TextLabel *a, TextLabel *b) {
            return a->mapTo(&legend, QPoint()).x() < b->mapTo(&legend, QPoint()).x();
        });
        QStringList shown;
        for (const TextLabel *label : labels)
            shown << label->text();
        QCOMPARE(shown, texts);
    }

    void dateLabels_data()
    {
        QTest::addColumn<DateHeaderInfo>("header");
        QTest::addColumn<DateLabelStyle>("style");
        DateHeaderInfo plain;
        plain.label = QStringLiteral("3/4");
        QTest::newRow("a checked day") << plain << DateLabelStyle { QStringLiteral("3/4"), RDColor::muted, 1.0, false, false };
        DateHeaderInfo then = plain;
        then.then = true;
        QTest::newRow("the compared day") << then << DateLabelStyle { QStringLiteral("3/4"), RDColor::accent, 1.0, false, false };
        DateHeaderInfo both = then;
        both.recent = QStringLiteral("Today");
        QTest::newRow("the latest day, also compared") << both << DateLabelStyle { QStringLiteral("Today"), RDColor::accent, 1.0, true, false };
        DateHeaderInfo missedBefore = plain;
        missedBefore.missed = true;
        missedBefore.beforeTracking = true;
        QTest::newRow("missed before tracking: dimmed once") << missedBefore << DateLabelStyle { QStringLiteral("3/4"), RDColor::muted, 0.6, false, true };
        DateHeaderInfo before = plain;
        before.beforeTracking = true;
        QTest::newRow("before tracking") << before << DateLabelStyle { QStringLiteral("3/4"), RDColor::muted, 0.6, false, false };
    }
    void dateLabels()
    {
        QFETCH(DateHeaderInfo, header);
        QFETCH(DateLabelStyle, style);
        QCOMPARE(dateLabelStyle(header), style);
    }

    // A new day arrives: a grid showing the latest day shows the new one; one scrolled back stays there.
    void aNewDayKeepsTheGridsScroll_data()
    {
        QTest::addColumn<bool>("atLatest");
        QTest::newRow("at the latest day") << true;
        QTest::newRow("scrolled back") << false;
    }
    void aNewDayKeepsTheGridsScroll()
    {
        QFETCH(bool, atLatest);
        PivotGrid grid(daysOfRanks(60), {});
        grid.resize(900, 200);
        grid.show();
        QScrollBar *bar = grid.dateArea()->horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 100);
        QCOMPARE(bar->value(), bar->maximum());
        if (!atLatest)
            bar->setValue(37);
        const int before = bar->maximum();
        grid.setInput(daysOfRanks(61));
        QVERIFY(bar->maximum() > before);
        QCOMPARE(bar->value(), atLatest ? bar->maximum() : 37);
    }

    // A failed row action's sentence takes two lines at the most, however long the service's message.
    void rowActionErrorTakesTwoLines()
    {
        RankingsContent::Input input;
        input.data.dates = { QStringLiteral("2025-03-05") };
        input.editError = QStringLiteral("The service refused the change. ").repeated(12);
        RankingsContent content(input, {});
        auto *error = content.findChild<TextLabel *>(QStringLiteral("rowActionError"));
        QVERIFY(error);
        const QFontMetrics metrics(error->font());
        QCOMPARE(error->heightForWidth(300), metrics.lineSpacing() + metrics.height());
        // A short one keeps its single line, and a cleared error leaves.
        input.editError = QStringLiteral("Offline.");
        content.setInput(input);
        QCOMPARE(error->heightForWidth(300), metrics.height());
        input.editError.reset();
        content.setInput(input);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!content.findChild<TextLabel *>(QStringLiteral("rowActionError")));
    }

    // What changed in an update can be selected and copied; release notes show their first six lines
    // and never the old text; a description with no new text reads "Changed".
    void updatePopoverTexts()
    {
        RankingsData::Event event;
        event.eventDate = QStringLiteral("2025-03-05");
        event.changeTypes = { QStringLiteral("release_notes"), QStringLiteral("subtitle"), QStringLiteral("description") };
        RankingsData::Diff diff;
        diff.before = QMap<QString, RankingsData::Loose> { { QStringLiteral("release_notes"), loose(QStringLiteral("Old notes")) },
                                                           { QStringLiteral("subtitle"), loose(QStringLiteral("Old subtitle")) },
                                                           { QStringLiteral("description"), loose(QStringLiteral("Old description")) } };
        diff.after = QMap<QString, RankingsData::Loose> { { QStringLiteral("release_notes"), loose(lines(12, QStringLiteral("Fixed"))) },
                                                          { QStringLiteral("subtitle"), loose(QStringLiteral("New subtitle")) } };
        event.diff = diff;
        QWidget parent;
        QPointer<QWidget> popover = showEventPopover(event, QPoint(0, 0), &parent);
        QVERIFY(popover);
        QStringList selectable;
        SelectableText *notes = nullptr;
        for (SelectableText *text : popover->findChildren<SelectableText *>()) {
            selectable << text->text();
            if (text->text().startsWith(QLatin1String("Fixed")))
                notes = text;
        }
        QCOMPARE(selectable, QStringList({ lines(12, QStringLiteral("Fixed")), QStringLiteral("Old subtitle"), QStringLiteral("New subtitle") }));
        notes->selectAll();
        QCOMPARE(notes->selectedText(), lines(12, QStringLiteral("Fixed")));
        SelectableText sixLines(lines(6, QStringLiteral("Fixed")), notes->font(), RDColor::ink);
        QCOMPARE(notes->heightForWidth(296), sixLines.heightForWidth(296));
        bool changed = false;
        for (const TextLabel *label : popover->findChildren<TextLabel *>())
            changed = changed || label->text() == QLatin1String("Changed");
        QVERIFY(changed);
        popover->close();
    }
};

VELMORA_TEST_MAIN(tst_RankingsWidgets)
#include "tst_RankingsWidgets.moc"
