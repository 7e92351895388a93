#include "design/Bars.h"
#include "design/TextLabel.h"
#include "pages/top10/ColumnHeader.h"
#include "pages/top10/Top10ChangesCard.h"
#include "pages/top10/Top10Content.h"
#include "pages/top10/Top10Page.h"
#include "pages/top10/Top10ReleaseBars.h"
#include "pages/top10/Top10Section.h"
#include "store/LoadingState.h"
#include "store/RemoteLoader.h"
#include "support/PageStoreFake.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"
#include "Top10Fixture.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>

using namespace velmora;
using namespace velmora::top10;
using namespace velmora::test;

namespace {

QByteArray top10UpdatesPath(const char *appId, const char *view)
{
    return QByteArray("/api/v1/mac/apps/") + appId + '/' + view;
}

// The comparison of the worked example as the service sends it.
QByteArray top10CompareBody()
{
    return QJsonDocument(QJsonObject{
                             {u"latest"_s, u"2024-03-05"_s},
                             {u"options"_s, QJsonArray{}},
                             {u"moves"_s, QJsonObject{{u"compared"_s, 3}, {u"climbed"_s, 1}, {u"slipped"_s, 1},
                                                      {u"allClimbing"_s, QJsonArray{}}, {u"allSlipping"_s, QJsonArray{}}}},
                             {u"ranks"_s, QJsonObject{{u"k1"_s, QJsonObject{{u"before"_s, 12}, {u"after"_s, 4}}},
                                                      {u"k2"_s, QJsonObject{{u"before"_s, 3}, {u"after"_s, 14}}},
                                                      {u"k3"_s, QJsonObject{{u"after"_s, 2}}}}},
                         })
        .toJson(QJsonDocument::Compact);
}

// The releases of the fixture; with `change`, a fourth release column, or k1 under another term.
QByteArray top10ReleasesBody(const QString &change = {})
{
    QJsonObject json = releasesJson();
    if (change == QLatin1String("column")) {
        QJsonArray columns = json.value(u"releaseColumns"_s).toArray();
        columns.append(releaseColumnJson(u"1.2"_s, u"2024-04-01"_s, QJsonObject{{u"k1"_s, 3}, {u"k3"_s, 1}}));
        json.insert(u"releaseColumns"_s, columns);
    } else if (change == QLatin1String("term")) {
        QJsonArray keywords = json.value(u"keywords"_s).toArray();
        keywords.replace(0, QJsonObject{{u"id"_s, u"k1"_s}, {u"term"_s, u"trail maps"_s}});
        json.insert(u"keywords"_s, keywords);
    }
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

Top10PageInput oneAppInput(const Top10Payload &releases = top10Payload())
{
    Top10PageInput input;
    input.apps = {top10App(u"a"_s)};
    input.releases = {{u"a"_s, releases}};
    input.compare = {{u"a"_s, compareData()}};
    input.hasData = true;
    return input;
}

Top10PageInput twoAppInput()
{
    Top10PageInput input;
    input.apps = {top10App(u"a"_s), top10App(u"b"_s)};
    input.releases = {{u"a"_s, top10Payload()}, {u"b"_s, top10Payload()}};
    input.compare = {{u"a"_s, compareData()}, {u"b"_s, compareData()}};
    input.hasData = true;
    return input;
}

// Three apps with names long enough to fill a column's title.
QList<TrackedApp> threeApps()
{
    QList<TrackedApp> apps;
    for (const char *id : {"a1", "a2", "a3"}) {
        TrackedApp app;
        app.id = QString::fromLatin1(id);
        app.name = u"Trail Journal "_s + app.id;
        apps.append(app);
    }
    return apps;
}

} // namespace

class tst_Top10Updates : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A grid follows its search through every new "releases" answer (also one that lands after the
    // comparison, which is drawn), whatever columns or terms it brings; an equal answer touches no
    // widget; a switch to the week keeps the page on screen while "compare" reloads, and a switch
    // between month and quarter asks for nothing.
    void followingSurvivesNewData_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("same releases again") << QStringLiteral("equal");
        QTest::newRow("a new release column") << QStringLiteral("column");
        QTest::newRow("a renamed search") << QStringLiteral("term");
        QTest::newRow("to the week") << QStringLiteral("week");
        QTest::newRow("month to quarter") << QStringLiteral("quarter");
    }

    void followingSurvivesNewData()
    {
        QFETCH(QString, trigger);
        PageStoreFake f;
        // The fake answers in turn: the first load, then every later one.
        const bool reloads = trigger != QLatin1String("week") && trigger != QLatin1String("quarter");
        f.fake.on("GET", top10UpdatesPath("a1", "releases"), FakeReply::json(top10ReleasesBody()));
        f.fake.on("GET", top10UpdatesPath("a1", "releases"),
                  FakeReply::json(top10ReleasesBody(reloads && trigger != QLatin1String("equal") ? trigger : QString())));
        f.fake.on("GET", top10UpdatesPath("a1", "compare"), FakeReply::json(top10CompareBody()));
        f.make(AppSection::top10, {trackedApp("a1", "Focus")});
        f.page->resize(1200, 1600);
        auto &section = f.shown<Top10Section>();
        QTRY_COMPARE(section.page()->grids().size(), 1);
        const QPointer<Top10Content> grid = section.page()->grids().first();
        grid->togglePick(u"k1"_s);
        QCOMPARE(grid->followed(), std::optional<QString>(u"k1"_s));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        WidgetCensus census(section.page());
        const qsizetype comparesAsked = f.fake.requests("GET", top10UpdatesPath("a1", "compare")).size();
        LoadingState *spinner = section.compareLoader()->findChild<LoadingState *>();
        if (!reloads) {
            section.setPeriod(trigger == QLatin1String("week") ? OverviewPeriod::week : OverviewPeriod::quarter);
            if (trigger == QLatin1String("week")) {
                QCOMPARE(section.compareLoader()->state(), RemoteLoader::State::Refreshing);
                QVERIFY(section.page()->isVisible());
                QVERIFY(!spinner->isVisible());
                QTRY_COMPARE(f.fake.requests("GET", top10UpdatesPath("a1", "compare")).size(), comparesAsked + 1);
                QCOMPARE(f.fake.requests("GET", top10UpdatesPath("a1", "compare")).last().query, QByteArray("against=week"));
                QTRY_COMPARE(section.compareLoader()->state(), RemoteLoader::State::Content);
            } else {
                QCOMPARE(section.compareLoader()->state(), RemoteLoader::State::Content);
            }
        } else {
            const qsizetype asked = f.fake.requests("GET", top10UpdatesPath("a1", "releases")).size();
            f.store->invalidate(QStringLiteral("a1"), QStringLiteral("releases"));
            section.releasesLoader()->reload();
            QTRY_COMPARE(f.fake.requests("GET", top10UpdatesPath("a1", "releases")).size(), asked + 1);
            if (trigger == QLatin1String("column"))
                QTRY_COMPARE(grid->model().columns().size(), 4);
            if (trigger == QLatin1String("term"))
                QTRY_COMPARE(grid->model().termOf(u"k1"_s), u"trail maps"_s);
            // The new releases were drawn with the comparison already in: nothing asked it again.
            QCOMPARE(f.fake.requests("GET", top10UpdatesPath("a1", "compare")).size(), comparesAsked);
        }
        // Both loaders' answers dealt with (an equal one is not presented again) and drawn.
        QTRY_VERIFY_WITH_TIMEOUT(!section.releasesLoader()->isLoading() && !section.compareLoader()->isLoading() && !section.renderRequested(), 10000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(section.page()->grids(), QList<Top10Content *>{grid.data()});
        QCOMPARE(grid->followed(), std::optional<QString>(u"k1"_s));
        QVERIFY(grid->banner()->isVisible());
        QCOMPARE(grid->banner()->text(), trigger == QLatin1String("term") ? u"trail maps"_s : u"trail"_s);
        if (trigger == QLatin1String("equal") || trigger == QLatin1String("quarter")) {
            QCOMPARE(census.gone(), QStringList());
            QCOMPARE(census.born(), QStringList());
        }
        if (trigger == QLatin1String("quarter"))
            QCOMPARE(f.fake.requests("GET", top10UpdatesPath("a1", "compare")).size(), comparesAsked);
    }

    // The newest release column leaves while the user follows a search, has scrolled the grid back to
    // its first release and has the details of the first release open: only that column's header and
    // its bar go, everything else takes its new figures in place, and what the user left stays.
    void aLeavingReleaseTakesOnlyItsWidgets()
    {
        const Top10PageInput input = oneAppInput();
        Top10Page page;
        page.setInput(input);
        page.resize(520, 1600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.grids().size(), 1);
        const QPointer<Top10Content> grid = page.grids().first();
        grid->togglePick(u"k3"_s);
        QScrollBar *bar = grid->scrollArea()->horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
        bar->setValue(0);
        QList<QPointer<ColumnHeader>> headers;
        for (ColumnHeader *header : grid->columnsView()->findChildren<ColumnHeader *>())
            headers.append(header);
        QCOMPARE(headers.size(), 3);
        std::sort(headers.begin(), headers.end(), [](const auto &a, const auto &b) { return a->x() < b->x(); });
        headers.first()->click();
        QTRY_VERIFY(headers.first()->details() && headers.first()->details()->isVisible());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        Top10PageInput changed = input;
        changed.releases[u"a"_s].releaseColumns.removeLast();
        WidgetCensus census(&page);
        page.setInput(changed);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QStringList paths = census.gone();
        QStringList gone;
        for (const QString &path : paths) {
            const bool inner = std::any_of(paths.cbegin(), paths.cend(), [&path](const QString &other) { return path.startsWith(other + u'/'); });
            if (!inner)
                gone.append(path.section(u'/', -1));
        }
        gone.sort();
        QCOMPARE(gone, (QStringList{u"velmora::MiniBarRow"_s, u"velmora::top10::ColumnHeader"_s}));
        QCOMPARE(census.born(), QStringList());
        QCOMPARE(page.grids(), QList<Top10Content *>{grid.data()});
        QCOMPARE(grid->followed(), std::optional<QString>(u"k3"_s));
        QCOMPARE(bar->value(), 0);
        QVERIFY(headers.at(0) && headers.at(1) && !headers.at(2));
        QVERIFY(headers.at(1)->isLatest());
        QVERIFY(headers.first()->details() && headers.first()->details()->isVisible());
    }

    // Two release columns that read alike (a listing change twice on one day: the same id and the same
    // "Change · Mar 5") are two columns: each has its header over its own chips and its own bar.
    void repeatedReleasesKeepAWidgetEach()
    {
        QJsonObject json = releasesJson();
        QJsonArray columns = json.value(u"releaseColumns"_s).toArray();
        columns.append(columns.last());
        json.insert(u"releaseColumns"_s, columns);
        Top10Page page;
        page.setInput(oneAppInput(top10Payload(json)));
        page.resize(520, 1600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.grids().size(), 1);

        QList<int> lefts;
        for (const ColumnHeader *header : page.grids().first()->columnsView()->findChildren<ColumnHeader *>())
            lefts.append(header->x());
        std::sort(lefts.begin(), lefts.end());
        QCOMPARE(lefts.size(), 4);
        QVERIFY(std::adjacent_find(lefts.cbegin(), lefts.cend()) == lefts.cend());

        const auto *bars = page.findChild<QWidget *>(u"releaseBars"_s);
        QVERIFY(bars);
        QCOMPARE(bars->findChildren<MiniBarRow *>().size(), 5); // four releases and "Now"
    }

    // The apps' "Top 10 by release" columns share a wide card's line, and wrap onto more lines in a
    // narrow one rather than cutting a bar's name or figure.
    void releaseBarsWrapWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::newRow("wide") << 900 << 1;
        QTest::newRow("narrow") << 407 << 3;
    }

    void releaseBarsWrapWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(int, lines);
        Top10ReleaseBars card;
        Top10ReleaseBars::Input input;
        for (const TrackedApp &app : threeApps())
            input.rows.push_back({app, {{u"Change \u00b7 Mar 5"_s, 12}, {u"Now"_s, 1234}}});
        input.scale = 1234;
        input.several = true;
        card.setInput(input);
        QVERIFY(card.minimumSizeHint().width() <= width);
        card.resize(width, card.heightForWidth(width));
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QSet<int> tops;
        const QRect whole(QPoint(), card.size());
        for (const MiniBarRow *bar : card.findChildren<MiniBarRow *>()) {
            QVERIFY(whole.contains(QRect(bar->mapTo(&card, QPoint()), bar->size())));
            for (const TextLabel *label : bar->findChildren<TextLabel *>())
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
        for (const QWidget *column : card.findChild<QWidget *>(u"releaseBarsColumns"_s)->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            tops.insert(column->y());
        QCOMPARE(int(tops.size()), lines);
    }

    // Entered and Left stand side by side while each keeps its searches whole, and Left goes under
    // Entered in a narrow card; the app chips wrap beside the title instead of squeezing it.
    void changesGoOneAboveTheOtherWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("wide") << 900 << true;
        QTest::newRow("narrow") << 407 << false;
    }

    void changesGoOneAboveTheOtherWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        Top10ChangesCard card;
        Top10ChangesCard::Input input;
        input.apps = threeApps();
        input.against = u"a week ago"_s;
        input.entered = {{u"k1"_s, u"offline hiking notes"_s, 14, 6, u"a1"_s}, {u"k2"_s, u"plant journal"_s, std::nullopt, 9, u"a2"_s}};
        input.left = {{u"k3"_s, u"bird song identifier"_s, 8, 13, u"a3"_s}};
        card.setInput(input);
        QVERIFY(card.minimumSizeHint().width() <= width);
        card.resize(width, card.heightForWidth(width));
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        const QRect whole(QPoint(), card.size());
        for (const TextLabel *label : card.findChildren<TextLabel *>()) {
            if (!label->isVisibleTo(&card) || label->text().isEmpty())
                continue;
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            QVERIFY2(whole.contains(QRect(label->mapTo(&card, QPoint()), label->size())), qPrintable(label->text()));
        }
        const QList<QWidget *> columns = card.findChild<QWidget *>(u"movesColumns"_s)->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(columns.size(), 2);
        QCOMPARE(columns.at(0)->y() == columns.at(1)->y(), sideBySide);
        QCOMPARE(columns.at(1)->y() > columns.at(0)->geometry().bottom(), !sideBySide);
    }

    // With two grids following, Esc ends both, and Esc with nothing followed leaves them alone; the
    // filter and "show all" survive an equal feed, which touches no widget.
    void escapeEndsEveryFollowing()
    {
        Top10Page page;
        page.setInput(twoAppInput());
        page.resize(1200, 1800);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        const QList<Top10Content *> grids = page.grids();
        QCOMPARE(grids.size(), 2);
        grids[0]->togglePick(u"k1"_s);
        grids[1]->togglePick(u"k3"_s);
        QTest::keyClick(&page, Qt::Key_Escape);
        QCOMPARE(grids[0]->followed(), std::nullopt);
        QCOMPARE(grids[1]->followed(), std::nullopt);
        QVERIFY(!grids[0]->banner()->isVisible() && !grids[1]->banner()->isVisible());

        grids[1]->togglePick(u"k2"_s);
        QTest::keyClick(&page, Qt::Key_Escape);
        QCOMPARE(grids[1]->followed(), std::nullopt);
        QTest::keyClick(&page, Qt::Key_Escape);
        QCOMPARE(grids[0]->followed(), std::nullopt);

        // Narrowed to the second app: only its grid is shown, and it is the same grid.
        Top10PageInput narrowed = twoAppInput();
        narrowed.state = Top10ViewState{u"b"_s, true};
        page.setInput(narrowed);
        QCOMPARE(page.grids(), QList<Top10Content *>{grids[1]});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WidgetCensus census(&page);
        page.setInput(narrowed);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(census.gone(), QStringList());
        QCOMPARE(census.born(), QStringList());
    }
};

VELMORA_TEST_MAIN(tst_Top10Updates)
#include "tst_Top10Updates.moc"
