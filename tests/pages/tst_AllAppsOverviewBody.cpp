#include "OverviewFixture.h"
#include "design/Fonts.h"
#include "design/SegmentedControl.h"
#include "pages/allappsoverview/AllAppsOverviewBody.h"
#include "pages/shared/overview/FunnelViewMode.h"
#include "support/Gallery.h"
#include "support/HomeSamples.h"
#include "support/TestMain.h"
#include "design/CardButton.h"
#include "design/MarkupLabel.h"
#include "design/TextLabel.h"
#include "pages/allappsoverview/LifetimeOverview.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/FunnelCardHeader.h"
#include "pages/shared/overview/GrowthSection.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/LifetimeView.h"
#include "pages/shared/overview/MoneyRow.h"
#include "pages/shared/overview/OverviewFunnelView.h"
#include "pages/shared/overview/OverTimeTexts.h"
#include "pages/shared/overview/OverTimeTile.h"
#include "pages/shared/overview/OverviewPopover.h"
#include "pages/shared/overview/YesterdayRow.h"
#include "store/LoadingState.h"
#include "store/ProgressLine.h"
#include "support/WidgetCensus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <utility>

using namespace velmora;
using namespace velmora::test;
using allappsoverview::AllAppsOverviewBody;
using allappsoverview::OverviewSection;
using allappsoverview::OverviewState;

namespace {

QByteArray downloadsView(double pageViews)
{
    return QByteArray(R"({"periods":{"month":{"funnel":[{"pageViews":)") + QByteArray::number(pageViews) + "}]}}}";
}

FakeReply delayed(double pageViews, int ms)
{
    FakeReply reply = FakeReply::json(downloadsView(pageViews));
    reply.delay = std::chrono::milliseconds(ms);
    return reply;
}

struct Opened
{
    QString appId;
    AppSection page;
};

// An Overview page of the month on the loopback store, with a rich answer and a recorded opener.
std::unique_ptr<allappsoverview::OverviewSection> richPage(OverviewFixture &f, QList<Opened> *opened = nullptr,
                                                    OverviewPeriod period = OverviewPeriod::month)
{
    OverviewSampleOptions rich;
    rich.rich = true;
    rich.period = overviewPeriodRawValue(period);
    f.replies.insert(rich.period.toUtf8(), FakeReply::json(overviewSampleBody(rich)));
    if (period == OverviewPeriod::week)
        f.replies.insert("week", FakeReply::json(appsAndWeekBody(rich)));
    if (!f.loadApps())
        return nullptr;
    PageContext context;
    context.store = f.store.get();
    context.settings = &f.settings;
    if (opened)
        context.openApp = [opened](const QString &id, AppSection page) { opened->append({ id, page }); };
    PageTarget target;
    target.allApps = true;
    PageFeed feed;
    feed.period = period;
    feed.ownApps = f.store->ownApps();
    feed.generation = f.store->generation();
    auto page = std::make_unique<allappsoverview::OverviewSection>(context, target, feed);
    page->resize(1180, 2400);
    page->show();
    if (!QTest::qWaitFor([&] { return page->state() == OverviewState::ready && page->body(); }, 10000))
        return nullptr;
    return page;
}

FakeReply pageViewsReplyAfter(double pageViews, int ms)
{
    const QByteArray funnel = R"({"funnel":[{"pageViews":)" + QByteArray::number(pageViews) + "}]}";
    FakeReply reply = FakeReply::json(R"({"periods":{"month":)" + funnel + R"(,"quarter":)" + funnel + "}}");
    reply.delay = std::chrono::milliseconds(ms);
    return reply;
}

QByteArray richOverviewAnswer(const QString &period, int scale = 1)
{
    OverviewSampleOptions options;
    options.rich = true;
    options.period = period;
    options.scale = scale;
    return overviewSampleBody(options);
}

// A funnel block with its stages' values (only those of `key`, when given) times `factor`.
QJsonObject scaledStages(QJsonObject funnel, double factor, const QString &key = {})
{
    QJsonArray stages = funnel.value(QStringLiteral("stages")).toArray();
    for (qsizetype i = 0; i < stages.size(); ++i) {
        QJsonObject stage = stages.at(i).toObject();
        if (!key.isEmpty() && stage.value(QStringLiteral("key")).toString() != key)
            continue;
        stage.insert(QStringLiteral("value"), stage.value(QStringLiteral("value")).toDouble() * factor);
        stages.replace(i, stage);
    }
    funnel.insert(QStringLiteral("stages"), stages);
    return funnel;
}

// The lifetime answer with every funnel stage doubled.
QByteArray grownLifetimeAnswer()
{
    QJsonObject body = QJsonDocument::fromJson(lifetimeSampleBody()).object();
    body.insert(QStringLiteral("funnel"), scaledStages(body.value(QStringLiteral("funnel")).toObject(), 2));
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// The month's rich answer at twice the counts, with more downloads for all apps together and far more
// for the second app: the funnel's rates move and another app is the best.
QByteArray reshapedMonthAnswer()
{
    const QString downloads = QStringLiteral("downloads");
    QJsonObject body = QJsonDocument::fromJson(richOverviewAnswer(QStringLiteral("month"), 2)).object();
    QJsonObject funnel = body.value(QStringLiteral("funnel")).toObject();
    funnel.insert(QStringLiteral("all"), scaledStages(funnel.value(QStringLiteral("all")).toObject(), 1.5, downloads));
    QJsonArray apps = funnel.value(QStringLiteral("apps")).toArray();
    QJsonObject second = apps.at(1).toObject();
    second.insert(QStringLiteral("funnel"), scaledStages(second.value(QStringLiteral("funnel")).toObject(), 10, downloads));
    apps.replace(1, second);
    funnel.insert(QStringLiteral("apps"), apps);
    body.insert(QStringLiteral("funnel"), funnel);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Marks the store's views stale and feeds the page the new generation, as a refresh does; returns once
// the period's answer has been asked for again.
bool refreshOverviewPage(OverviewFixture &f, OverviewSection &page, const QByteArray &period)
{
    const int asked = f.periodRequests(period);
    f.store->invalidateAll();
    page.setGeneration(f.store->generation());
    return QTest::qWaitFor([&] { return f.periodRequests(period) > asked; }, 10000);
}

void deliverPending()
{
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList pathsOutside(const QStringList &paths, const QStringList &allowed)
{
    QStringList left;
    for (const QString &path : paths) {
        if (std::none_of(allowed.cbegin(), allowed.cend(), [&path](const QString &part) { return path.contains(part); }))
            left.append(path);
    }
    return left;
}

QStringList shownLabelTexts(const QWidget *root)
{
    QStringList texts;
    for (const TextLabel *label : root->findChildren<TextLabel *>())
        texts.append(label->text());
    return texts;
}

// The texts a person reads in `root`: its labels that are on screen, in order.
QStringList visibleTexts(const QWidget *root)
{
    QStringList texts;
    for (const QWidget *child : root->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(root))
            continue;
        if (const auto *label = qobject_cast<const TextLabel *>(child))
            texts.append(label->text());
        else if (const auto *plain = qobject_cast<const QLabel *>(child))
            texts.append(plain->text());
        else if (const auto *markup = qobject_cast<const MarkupLabel *>(child))
            texts.append(markup->text());
    }
    return texts;
}

// A month's page on `answer`, once every app's page views are in.
std::unique_ptr<OverviewSection> monthPageOn(OverviewFixture &f, const QByteArray &answer)
{
    for (const char *id : { "a1", "a2", "a3" })
        f.fake.on("GET", QByteArray("/api/v1/mac/apps/") + id + "/downloads", pageViewsReplyAfter(40, 0));
    f.replies.insert("month", FakeReply::json(answer));
    if (!f.loadApps())
        return nullptr;
    auto page = f.page(OverviewPeriod::month);
    page->resize(1180, 2400);
    page->show();
    if (!QTest::qWaitFor([&] { return page->state() == OverviewState::ready && page->body() && page->body()->pageViews().size() == 3; },
                         10000))
        return nullptr;
    deliverPending();
    return page;
}

} // namespace

class TestAllAppsOverviewBody : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installDesignFonts(); }

    // The cached figures come first; then one app at a time, each answer shown as it arrives, and the
    // funnel's page views appear once every app has a figure.
    void pageViewsFillAppByApp()
    {
        OverviewFixture f;
        f.fake.on("GET", "/api/v1/mac/apps/a1/downloads", delayed(100, 0));
        f.fake.on("GET", "/api/v1/mac/apps/a2/downloads", delayed(50, 600));
        f.fake.on("GET", "/api/v1/mac/apps/a3/downloads", delayed(25, 0));
        auto page = richPage(f);
        QVERIFY(page);
        AllAppsOverviewBody *body = page->body();
        QVERIFY(QTest::qWaitFor([&] { return body->pageViews().contains(QStringLiteral("a1")); }, 10000));
        QVERIFY(!body->pageViews().contains(QStringLiteral("a3"))); // a2 is still loading: never in parallel
        const auto *pageViewsRow = body->funnelView()->model().row(FunnelStep::pageViews);
        QVERIFY(!pageViewsRow || !pageViewsRow->value);
        QVERIFY(QTest::qWaitFor([&] { return body->pageViews().size() == 3; }, 10000));
        QVERIFY(body->funnelView()->model().row(FunnelStep::pageViews));
        QCOMPARE(body->funnelView()->model().row(FunnelStep::pageViews)->value, std::optional<double>(175));
    }

    // A refresh starts a new run; the old one stops at its next step and never reports its end.
    void aRefreshReplacesTheRunningLoad()
    {
        OverviewFixture f;
        f.fake.on("GET", "/api/v1/mac/apps/a1/downloads", delayed(100, 500));
        f.fake.on("GET", "/api/v1/mac/apps/a2/downloads", delayed(50, 0));
        f.fake.on("GET", "/api/v1/mac/apps/a3/downloads", delayed(25, 0));
        auto page = richPage(f);
        QVERIFY(page);
        AllAppsOverviewBody *body = page->body();
        QSignalSpy settled(body, &AllAppsOverviewBody::pageViewsSettled);
        body->setGeneration(f.store->generation() + 1);
        QVERIFY(settled.wait(10000));
        QTest::qWait(700);
        QCOMPARE(settled.count(), 1);
        QCOMPARE(body->pageViews().size(), 3);
    }

    // A sync moves the generation on and brings the apps after it: the run the generation started is
    // for the old apps, so the apps' change starts another. An added app gets its page views, a removed
    // one is asked for no more.
    void theAppsASyncBringsAfterItsRunAreLoaded_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("notAsked");
        const QString a1 = QStringLiteral("a1"), a2 = QStringLiteral("a2"), a3 = QStringLiteral("a3");
        QTest::newRow("added") << QStringList { a1, a2 } << QStringList { a1, a2, a3 } << QString();
        QTest::newRow("removed") << QStringList { a1, a2, a3 } << QStringList { a1, a3 } << a2;
    }

    void theAppsASyncBringsAfterItsRunAreLoaded()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QString, notAsked);
        OverviewFixture f;
        f.fake.on("GET", "/api/v1/mac/apps/a1/downloads", delayed(100, 300));
        f.fake.on("GET", "/api/v1/mac/apps/a2/downloads", delayed(50, 0));
        f.fake.on("GET", "/api/v1/mac/apps/a3/downloads", delayed(25, 0));
        auto page = richPage(f);
        QVERIFY(page);
        AllAppsOverviewBody *body = page->body();
        const QList<TrackedApp> all = f.store->ownApps();
        const auto appsOf = [&](const QStringList &ids) {
            QList<TrackedApp> apps;
            for (const TrackedApp &app : all) {
                if (ids.contains(app.id))
                    apps.append(app);
            }
            return apps;
        };
        body->setOwnApps(appsOf(before));
        QVERIFY(QTest::qWaitFor([&] { return !body->pageViewsLoading(); }, 10000));
        const auto askedFor = [&](const QString &id) {
            return f.fake.requests("GET", QByteArray("/api/v1/mac/apps/") + id.toUtf8() + "/downloads").size();
        };
        const qsizetype removedAsked = notAsked.isEmpty() ? 0 : askedFor(notAsked);

        body->setGeneration(f.store->generation() + 1);
        body->setOwnApps(appsOf(after));
        QVERIFY(QTest::qWaitFor([&] { return !body->pageViewsLoading(); }, 10000));
        QTest::qWait(400); // a run left behind would ask its next app by now
        QCOMPARE(body->pageViews().size(), after.size());
        for (const QString &id : after)
            QVERIFY2(body->pageViews().contains(id), qPrintable(id));
        if (notAsked.isEmpty()) {
            // Every app of the answer has its figure: the funnel gains its page views.
            const auto *pageViewsRow = body->funnelView()->model().row(FunnelStep::pageViews);
            QVERIFY(pageViewsRow && pageViewsRow->value);
        } else {
            QCOMPARE(askedFor(notAsked), removedAsked);
        }
    }

    // The funnel card follows the stored mode; the picker writes it and swaps the content.
    void funnelModeIsStoredAndSwapsTheContent()
    {
        OverviewFixture f;
        f.settings.setValue(SettingKey::funnelViewMode, QStringLiteral("overTime"));
        auto page = richPage(f);
        QVERIFY(page);
        AllAppsOverviewBody *body = page->body();
        QVERIFY(body->overTimeGrid());
        QVERIFY(!body->funnelView());
        QVERIFY(body->funnelHeader()->picker());
        emit body->funnelHeader()->picker()->activated(0);
        QCOMPARE(f.settings.string(SettingKey::funnelViewMode), std::optional<QString>(QStringLiteral("snapshot")));
        QTRY_VERIFY(body->funnelView());
        QVERIFY(!body->overTimeGrid());

        // An unknown stored mode reads as the snapshot.
        f.settings.setValue(SettingKey::funnelViewMode, QStringLiteral("sideways"));
        QCOMPARE(body->funnelMode(), QStringLiteral("snapshot"));
    }

    // New figures reach the over-time tiles in place: the grid and the tile under the pointer stay, the
    // point stays hovered, and its read-out gives the new figure.
    void overTimeTilesTakeNewFiguresUnderThePointer()
    {
        OverviewFixture f;
        f.settings.setValue(SettingKey::funnelViewMode, QStringLiteral("overTime"));
        auto page = richPage(f);
        QVERIFY(page);
        AllAppsOverviewBody *body = page->body();
        QVERIFY(QTest::qWaitFor([&] { return !body->pageViewsLoading(); }, 10000));
        deliverPending();
        const QPointer<overview::FunnelOverTimeGrid> grid = body->overTimeGrid();
        QVERIFY(grid && !grid->tiles().isEmpty());
        const QList<overview::OverTimeTile *> tiles = grid->tiles();
        const auto downloadsTile = std::find_if(tiles.cbegin(), tiles.cend(), [](const overview::OverTimeTile *t) {
            return t->metric().step == FunnelStep::downloads && !t->metric().isRate;
        });
        QVERIFY(downloadsTile != tiles.cend());
        const QPointer<overview::OverTimeTile> tile = *downloadsTile;
        overview::OverTimeChart *chart = tile->chart();
        QVERIFY(!tile->metric().points.isEmpty());
        QTest::mouseMove(chart, QPoint(chart->width() - 2, chart->height() / 2));
        const std::optional<QString> hovered = chart->hovered();
        QVERIFY(hovered);
        const overview::OverTimeMetric before = tile->metric();

        // Twice the downloads every day.
        QJsonObject answer = QJsonDocument::fromJson(richOverviewAnswer(QStringLiteral("month"))).object();
        QJsonObject funnel = answer.value(QStringLiteral("funnel")).toObject();
        QJsonObject all = funnel.value(QStringLiteral("all")).toObject();
        QJsonObject series = all.value(QStringLiteral("series")).toObject();
        QJsonArray downloads = series.value(QStringLiteral("downloads")).toArray();
        for (qsizetype i = 0; i < downloads.size(); ++i)
            downloads.replace(i, downloads.at(i).toDouble() * 2);
        series.insert(QStringLiteral("downloads"), downloads);
        all.insert(QStringLiteral("series"), series);
        funnel.insert(QStringLiteral("all"), all);
        answer.insert(QStringLiteral("funnel"), funnel);
        f.replies.insert("month", FakeReply::json(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
        QVERIFY(refreshOverviewPage(f, *page, "month"));
        QVERIFY(QTest::qWaitFor([&] { return tile && tile->metric() != before; }, 10000));
        deliverPending();
        QCOMPARE(body->overTimeGrid(), grid.data());
        QVERIFY(tile && grid->tiles().contains(tile.data()));
        QCOMPARE(chart->hovered(), hovered);
        const auto point = std::find_if(tile->metric().points.cbegin(), tile->metric().points.cend(),
                                        [&](const overview::OverTimeMetric::Point &p) { return p.id == hovered; });
        QVERIFY(point != tile->metric().points.cend());
        const QStringList texts = visibleTexts(tile);
        QVERIFY2(texts.contains(overview::OverTimeTexts::pointText(tile->metric(), *point)), qPrintable(texts.join(u'|')));
    }

    // A By-app row opens the app's overview, a search-ranks row its rankings, the first action its page.
    void rowsOpenTheirApp()
    {
        OverviewFixture f;
        QList<Opened> opened;
        auto page = richPage(f, &opened);
        QVERIFY(page);
        auto *byApp = page->findChild<QAbstractButton *>(QStringLiteral("byAppRow-a2"));
        auto *rank = page->findChild<QAbstractButton *>(QStringLiteral("rankRow-a3"));
        QVERIFY(byApp && rank);
        QCOMPARE(byApp->toolTip(), QStringLiteral("Open Calm Tides's Overview"));
        byApp->click();
        rank->click();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0).appId, QStringLiteral("a2"));
        QCOMPARE(opened.at(0).page, AppSection::overview);
        QCOMPARE(opened.at(1).appId, QStringLiteral("a3"));
        QCOMPARE(opened.at(1).page, AppSection::rankings);
        QCOMPARE(page->findChildren<QAbstractButton *>(QStringLiteral("furtherAction")).size(), 3);

        // A further action keeps to one line in a narrow card: its row is as high as in a wide one, and
        // its sentence ends in an ellipsis rather than wrapping.
        const auto rowHeights = [&] {
            QList<int> heights;
            for (auto *row : page->findChildren<QAbstractButton *>(QStringLiteral("furtherAction")))
                heights.append(row->height());
            return heights;
        };
        auto *card = page->findChild<QWidget *>(QStringLiteral("doThisCard"));
        page->resize(1400, page->height());
        QTRY_VERIFY(card->width() > 330);
        const QList<int> wide = rowHeights();
        // The insight cards go two to a line before they get narrower than their minimum, so the card is
        // at its narrowest just above where a line holds one card.
        page->resize(430, page->height());
        QTRY_VERIFY(card->width() < 220);
        QCOMPARE(rowHeights(), wide);
        int cut = 0;
        for (auto *text : page->findChildren<TextLabel *>(QStringLiteral("furtherActionText"))) {
            if (text->sizeHint().width() <= text->width())
                continue;
            QVERIFY2(text->shownText(text->width()).endsWith(QChar(0x2026)), qPrintable(text->shownText(text->width())));
            ++cut;
        }
        QVERIFY(cut > 0);
    }

    // The rows that open an app answer the keyboard: reached by Tab they show the kit's ring, and Return
    // opens what a click opens.
    void rowsAnswerTheKeyboard_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("by app") << QStringLiteral("byAppRow-a2");
        QTest::newRow("search ranks") << QStringLiteral("rankRow-a3");
        QTest::newRow("further action") << QStringLiteral("furtherAction");
    }
    void rowsAnswerTheKeyboard()
    {
        QFETCH(QString, row);
        OverviewFixture f;
        QList<Opened> opened;
        auto page = richPage(f, &opened);
        QVERIFY(page);
        auto *button = page->findChild<QAbstractButton *>(row);
        QVERIFY(button);
        QApplication::setActiveWindow(page.get());
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        page->setAttribute(Qt::WA_KeyboardFocusChange); // as a Tab press does
        // The row takes its place at the page's width before the first look.
        QRect placed;
        QTRY_VERIFY(std::exchange(placed, button->geometry()) == button->geometry() && placed.width() > 100);
        // Drawn from the row's parent, which holds the ring laid over the row.
        const auto look = [button] { return button->parentWidget()->grab(button->geometry().adjusted(-3, -3, 3, 3)).toImage(); };
        const QImage unfocused = look();
        button->setFocus(Qt::TabFocusReason);
        QVERIFY(button->hasFocus());
        QVERIFY2(look() != unfocused, "no focus ring");
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        button->click();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0).appId, opened.at(1).appId);
        QCOMPARE(opened.at(0).page, opened.at(1).page);
    }

    // The user opens the yesterday detail and a conversion's detail and leaves focus on a funnel row;
    // then data arrives. Every block stays the widget it was, the details stay open and focus stays
    // put; only the insides of blocks whose figures changed are drawn again.
    void whatTheUserLeftSurvives_data()
    {
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<QStringList>("redrawn"); // where widgets may be made and go
        QTest::newRow("the same answer again") << QStringLiteral("equal") << QStringList();
        // Once every app has its figure, the funnel gains its page-views stage: a label and a bar of their own.
        const QString pageViewsStage = QStringLiteral("/QAbstractButton#") + QString::number(rawValue(FunnelStep::pageViews));
        QTest::newRow("page views arrive app by app")
            << QStringLiteral("pageViews") << QStringList { pageViewsStage, QStringLiteral("FunnelBarColumn/QWidget") };
        QTest::newRow("a changed answer") << QStringLiteral("changed") << QStringList();
        QTest::newRow("another period") << QStringLiteral("period") << QStringList();
    }
    void whatTheUserLeftSurvives()
    {
        QFETCH(QString, arrival);
        QFETCH(QStringList, redrawn);
        OverviewFixture f;
        const int delay = arrival == QLatin1String("pageViews") ? 500 : 0;
        f.fake.on("GET", "/api/v1/mac/apps/a1/downloads", pageViewsReplyAfter(100, delay));
        f.fake.on("GET", "/api/v1/mac/apps/a2/downloads", pageViewsReplyAfter(50, delay));
        f.fake.on("GET", "/api/v1/mac/apps/a3/downloads", pageViewsReplyAfter(25, delay));
        f.replies.insert("month", FakeReply::json(richOverviewAnswer(QStringLiteral("month"))));
        FakeReply quarter = FakeReply::json(richOverviewAnswer(QStringLiteral("quarter"), 3));
        // Long enough that the page's prefetch of the quarter is still on its way at the switch.
        quarter.delay = std::chrono::milliseconds(3000);
        f.replies.insert("quarter", quarter);
        QVERIFY(f.loadApps());
        auto page = f.page(OverviewPeriod::month);
        page->resize(1180, 2400);
        page->show();
        QVERIFY(QTest::qWaitFor([&] { return page->state() == OverviewState::ready && page->body(); }, 10000));
        AllAppsOverviewBody *body = page->body();
        if (arrival != QLatin1String("pageViews"))
            QVERIFY(QTest::qWaitFor([&] { return body->pageViews().size() == 3; }, 10000));
        QVERIFY(body->pageViews().size() < 3 || arrival != QLatin1String("pageViews"));

        // The user's doing.
        overview::YesterdayRow *yesterday = body->yesterdayRow();
        overview::OverviewFunnelView *funnel = body->funnelView();
        QVERIFY(yesterday && funnel && body->moneyRow());
        yesterday->card()->click();
        funnel->openChipDetail(FunnelStep::downloads);
        QPointer<overview::OverviewPopover> dayDetail = yesterday->detail();
        QPointer<overview::OverviewPopover> chipDetail = funnel->chipPopover();
        QVERIFY(yesterday->isDetailOpen() && chipDetail && chipDetail->isVisible());
        const QPointer<QWidget> chipInside = chipDetail->content();
        auto *focused = funnel->findChild<QAbstractButton *>(QString::number(rawValue(FunnelStep::downloads)));
        QVERIFY(focused);
        focused->setFocus(Qt::TabFocusReason);
        QCOMPARE(page->focusWidget(), focused);
        const QList<QPointer<QWidget>> kept { body, yesterday, yesterday->card(), funnel, body->funnelHeader(), body->moneyRow(),
                                              body->block(QStringLiteral("insights")), body->block(QStringLiteral("byApp")),
                                              body->block(QStringLiteral("whatMoved")), body->block(QStringLiteral("searchRanks")),
                                              body->block(QStringLiteral("footer")) };
        deliverPending();
        WidgetCensus census(page.get());

        if (arrival == QLatin1String("equal")) {
            QVERIFY(refreshOverviewPage(f, *page, "month"));
            QVERIFY(QTest::qWaitFor([&] { return !f.store->loadingApps(); }, 10000));
        } else if (arrival == QLatin1String("pageViews")) {
            QVERIFY(QTest::qWaitFor([&] { return body->pageViews().size() == 3; }, 10000));
            QVERIFY(body->funnelView()->model().row(FunnelStep::pageViews)->value);
        } else if (arrival == QLatin1String("changed")) {
            const double downloads = *funnel->model().row(FunnelStep::downloads)->value;
            f.replies.insert("month", FakeReply::json(richOverviewAnswer(QStringLiteral("month"), 2)));
            QVERIFY(refreshOverviewPage(f, *page, "month"));
            QVERIFY(QTest::qWaitFor([&] { return funnel->model().row(FunnelStep::downloads)->value != downloads; }, 10000));
        } else {
            page->setPeriod(OverviewPeriod::quarter);
            QCoreApplication::sendPostedEvents();
            // While the quarter loads, the month stays on screen under a progress line: no spinner.
            QCOMPARE(page->state(), OverviewState::loading);
            QCOMPARE(page->body(), body);
            QVERIFY(page->progressLine()->isVisible());
            QVERIFY(!page->findChild<LoadingState *>());
            QVERIFY(QTest::qWaitFor([&] { return page->state() == OverviewState::ready; }, 10000));
            QVERIFY(!page->progressLine()->isVisible());
            QCOMPARE(body->period(), OverviewPeriod::quarter);
        }
        QVERIFY(QTest::qWaitFor([&] { return body->pageViews().size() == 3; }, 10000));
        deliverPending();

        QCOMPARE(page->body(), body);
        for (const auto &widget : kept)
            QVERIFY2(widget && widget->isVisible(), qPrintable(census.pathOf(widget)));
        QCOMPARE(body->yesterdayRow(), yesterday);
        QCOMPARE(body->funnelView(), funnel);
        QVERIFY(yesterday->isDetailOpen());
        QCOMPARE(yesterday->detail(), dayDetail.data());
        QVERIFY(chipDetail && chipDetail->isVisible());
        QCOMPARE(funnel->chipPopover(), chipDetail.data());
        // The open conversion's inside is the one the user looked at, reading the new figures.
        QCOMPARE(chipDetail->content(), chipInside.data());
        const auto &chips = funnel->model().chips;
        const auto chip = std::find_if(chips.cbegin(), chips.cend(), [](const auto &c) { return c.to == FunnelStep::downloads; });
        QVERIFY(chip != chips.cend());
        auto *counts = chipInside->findChild<TextLabel *>(QStringLiteral("conversionCounts"));
        QVERIFY(counts);
        QCOMPARE(counts->text(), chip->counts);
        QCOMPARE(page->focusWidget(), focused);
        const QStringList gone = pathsOutside(census.gone(), redrawn);
        const QStringList born = pathsOutside(census.born(), redrawn);
        QVERIFY2(gone.isEmpty(), qPrintable(gone.join(QLatin1Char('\n'))));
        QVERIFY2(born.isEmpty(), qPrintable(born.join(QLatin1Char('\n'))));
        dayDetail->close();
        chipDetail->close();
    }

    // A changed answer reaches the rows and cards below the funnel in place: each is the widget it was,
    // a row left focused keeps the focus, and each reads as it does on a page opened on the new answer.
    void aChangedAnswerReachesTheKeptRowsAndCards_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("figuresChange");
        QTest::newRow("a by-app row") << QStringLiteral("byAppRow-a1") << true;
        QTest::newRow("a search-ranks row") << QStringLiteral("rankRow-a2") << false;
        QTest::newRow("the biggest drop") << QStringLiteral("dropCard") << false;
        QTest::newRow("the best app") << QStringLiteral("bestAppCard") << true;
        QTest::newRow("what to do next") << QStringLiteral("doThisCard") << false;
        QTest::newRow("the wins") << QStringLiteral("winsCard") << false;
    }
    void aChangedAnswerReachesTheKeptRowsAndCards()
    {
        QFETCH(QString, name);
        QFETCH(bool, figuresChange);
        OverviewFixture fresh;
        const auto reference = monthPageOn(fresh, reshapedMonthAnswer());
        QVERIFY(reference);
        const QWidget *expected = reference->findChild<QWidget *>(name);
        QVERIFY(expected);

        OverviewFixture f;
        const auto page = monthPageOn(f, richOverviewAnswer(QStringLiteral("month")));
        QVERIFY(page);
        const QPointer<QWidget> shown = page->findChild<QWidget *>(name);
        QVERIFY(shown);
        const QStringList before = visibleTexts(shown);
        QCOMPARE(before != visibleTexts(expected), figuresChange);
        if (shown->focusPolicy() != Qt::NoFocus) {
            shown->setFocus(Qt::TabFocusReason);
            QCOMPARE(page->focusWidget(), shown.data());
        }

        const double downloads = *page->body()->funnelView()->model().row(FunnelStep::downloads)->value;
        f.replies.insert("month", FakeReply::json(reshapedMonthAnswer()));
        QVERIFY(refreshOverviewPage(f, *page, "month"));
        QVERIFY(QTest::qWaitFor([&] { return page->body()->funnelView()->model().row(FunnelStep::downloads)->value != downloads; }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return !page->body()->pageViewsLoading(); }, 10000));
        deliverPending();

        QVERIFY(shown && shown->isVisible());
        QCOMPARE(page->findChild<QWidget *>(name), shown.data());
        QCOMPARE(visibleTexts(shown), visibleTexts(expected));
        if (shown->focusPolicy() != Qt::NoFocus)
            QCOMPARE(page->focusWidget(), shown.data());
    }

    // The since-launch state shows a refresh's figures, in the same view with its funnel kept.
    void sinceLaunchShowsARefreshsFigures()
    {
        OverviewFixture f;
        f.replies.insert("all", FakeReply::json(lifetimeSampleBody()));
        QVERIFY(f.loadApps());
        auto page = f.page(OverviewPeriod::all);
        page->show();
        QVERIFY(QTest::qWaitFor([&] { return page->state() == OverviewState::sinceLaunch; }, 10000));
        allappsoverview::LifetimeOverview *lifetime = page->lifetimeOverview();
        QVERIFY(lifetime && lifetime->funnelView());
        overview::OverviewFunnelView *funnel = lifetime->funnelView();
        const QStringList before = shownLabelTexts(lifetime);

        f.replies.insert("all", FakeReply::json(grownLifetimeAnswer()));
        QVERIFY(refreshOverviewPage(f, *page, "all"));
        QVERIFY(QTest::qWaitFor([&] { return shownLabelTexts(lifetime) != before; }, 10000));
        deliverPending();
        QCOMPARE(page->lifetimeOverview(), lifetime);
        QCOMPARE(lifetime->funnelView(), funnel);
        const auto sentence = std::find_if(before.cbegin(), before.cend(), [](const QString &t) { return t.contains(QStringLiteral(" downloads from ")); });
        QVERIFY(sentence != before.cend());
        QVERIFY(!shownLabelTexts(lifetime).contains(*sentence));
    }
    // New since-launch figures reach the same card: an open explanation stays open, the focused growth
    // row keeps the focus, and the new figures show.
    void sinceLaunchCardTakesNewFiguresInPlace()
    {
        const auto lifetime = [](int downloadsPerDay) {
            const QList<test::SampleLifetimeApp> apps { { QStringLiteral("a1"), QStringLiteral("Tally: Budget"), {}, 365, downloadsPerDay },
                                                        { QStringLiteral("a2"), QStringLiteral("Focus"), {}, 200, downloadsPerDay } };
            const auto entries = decodeJson<QList<overview::LifetimeEntry>>(QJsonValue(test::lifetimeSample(apps, QDate(2026, 3, 14))));
            overview::DashboardPayload::Lifetime made;
            made.entries = entries ? *entries : QList<overview::LifetimeEntry> {};
            return made;
        };
        const overview::DashboardPayload::Lifetime first = lifetime(20);
        const overview::DashboardPayload::Lifetime second = lifetime(35);
        QCOMPARE(first.entries.size(), 2);
        allappsoverview::LifetimeOverview view(first, QStringLiteral("your apps"), {});
        view.resize(1220, 2400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QApplication::setActiveWindow(&view);
        const QPointer<overview::LifetimeView> card = view.lifetimeView();
        QVERIFY(card && card->growthSection());
        const QPointer<overview::GrowthSection> growth = card->growthSection();
        QCOMPARE(growth->rows().size(), 2);
        const QPointer<overview::GrowthRow> row = growth->rows().at(1);
        row->setFocus();
        QTRY_COMPARE(view.focusWidget(), row.data());
        InfoDot *info = growth->heading()->infoDot();
        info->setOpen(true);
        const QPointer<QLabel> popup = info->findChild<QLabel *>();
        QVERIFY(popup && popup->isVisible());
        const QStringList rowBefore = row->texts();
        const QStringList before = shownLabelTexts(card);
        // Milestones newly reached add their rows; the growth table makes and drops nothing.
        WidgetCensus census(growth);

        view.setLifetime(second);
        QCoreApplication::sendPostedEvents(); // rows of newly reached milestones show on the next turn
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(view.lifetimeView(), card.data());
        QCOMPARE(card->growthSection(), growth.data());
        QCOMPARE(growth->rows().at(1), row.data());
        QCOMPARE(census.gone().join(QLatin1Char('\n')), QString());
        QCOMPARE(census.born().join(QLatin1Char('\n')), QString());
        QVERIFY(info->isOpen());
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(view.focusWidget(), row.data());
        QVERIFY(row->texts() != rowBefore);
        QVERIFY(shownLabelTexts(card) != before);
        // The card reads as one made from the second answer alone.
        overview::LifetimeView fresh(second.entries, {});
        fresh.resize(card->size());
        fresh.show();
        QCOMPARE(visibleTexts(card), visibleTexts(&fresh));
    }

    // The money row keeps its tiles at their own widths: in a narrow card the bars go below the tiles,
    // then the Earned tile below MRR, and nothing reaches past the row's edge.
    void moneyRowStacksWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("earnedBeside");
        QTest::addColumn<bool>("barsBeside");
        QTest::newRow("wide: one line") << 900 << true << true;
        QTest::newRow("bars below the tiles") << 560 << true << false;
        QTest::newRow("narrow window: all stacked") << 420 << false << false;
    }

    void moneyRowStacksWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(bool, earnedBeside);
        QFETCH(bool, barsBeside);
        overview::OverviewMoney money;
        money.from = QStringLiteral("2026-03-01");
        money.to = QStringLiteral("2026-03-30");
        money.proceeds = 1240;
        money.before = 1100;
        money.mrr = 412.5;
        money.paying = 38;
        money.inTrial = 4;
        money.daily = overview::OverviewMoney::Daily { QStringLiteral("2026-03-01"), QList<double>(30, 41.0) };
        overview::MoneyRow row(money, OverviewPeriod::month, [] {});
        QVERIFY(row.minimumSizeHint().width() <= width);
        row.resize(width, row.heightForWidth(width) > 0 ? row.heightForWidth(width) : 300);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        row.resize(width, row.sizeHint().height() + 200);
        QTest::qWait(20);
        QCOMPARE(row.earnedBesideMrr(), earnedBeside);
        QCOMPARE(row.barsBesideTiles(), barsBeside);
        QVERIFY(row.chart()->isVisible());
        for (const TextLabel *label : row.findChildren<TextLabel *>()) {
            if (!label->isVisible())
                continue;
            const QRect at(label->mapTo(&row, QPoint(0, 0)), label->size());
            QVERIFY2(at.right() < width, qPrintable(label->text()));
        }
    }

    // The funnel's app legend keeps to one line where the header has room, and wraps onto further lines
    // in a narrow card, each app whole.
    void funnelLegendWrapsInANarrowCard_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("default window") << 900 << true;
        QTest::newRow("narrow window") << 440 << false;
    }

    void funnelLegendWrapsInANarrowCard()
    {
        QFETCH(int, width);
        QFETCH(bool, oneLine);
        const QList<overview::OverviewFunnelModel::Share> apps { { QStringLiteral("a"), QStringLiteral("Pocket Field Guide"), 0 },
                                                                  { QStringLiteral("b"), QStringLiteral("Campfire Notes"), 0 },
                                                                  { QStringLiteral("c"), QStringLiteral("Lichen Notes"), 0 },
                                                                  { QStringLiteral("other"), QStringLiteral("Other apps"), 0 } };
        auto *legend = new overview::FunnelAppLegend(apps, {});
        overview::FunnelCardHeader header(QStringLiteral("snapshot"), {}, true, legend);
        QVERIFY2(header.minimumSizeHint().width() <= width, qPrintable(QString::number(header.minimumSizeHint().width())));
        header.resize(width, header.heightForWidth(width));
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        QSet<int> tops;
        for (const TextLabel *label : header.findChildren<TextLabel *>()) {
            QVERIFY2(label->mapTo(&header, QPoint(label->width(), 0)).x() <= width, qPrintable(label->text()));
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            if (label->parentWidget()->parentWidget() == legend)
                tops.insert(label->parentWidget()->y());
        }
        QCOMPARE(tops.size() == 1, oneLine);
        QVERIFY(header.height() >= legend->geometry().bottom());
    }

    void gallery_data() { addAppearanceRows(); }
    void gallery()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        for (const auto period : { OverviewPeriod::week, OverviewPeriod::month }) {
            OverviewFixture f;
            auto page = richPage(f, nullptr, period);
            QVERIFY(page);
            AllAppsOverviewBody *body = page->body();
            QWidget *shot = onPage(page.release());
            // Room for every block at its own height, then cut below the body.
            shot->resize(1220, 4000);
            shot->show();
            QTest::qWait(50);
            shot->resize(1220, body->mapTo(shot, QPoint(0, body->height())).y() + 20);
            QTest::qWait(50);
            saveToGallery(*shot, QStringLiteral("allapps-body-") + overviewPeriodRawValue(period) + suffix);
            delete shot;
        }
    }
};

VELMORA_TEST_MAIN(TestAllAppsOverviewBody)
#include "tst_AllAppsOverviewBody.moc"
