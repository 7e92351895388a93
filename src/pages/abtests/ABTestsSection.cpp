/*
 * Loads the page in stages and draws it again after each: the tests from App Store Connect, then
 * the page numbers test by test, then the insights test by test. Each start of a load takes a new
 * run number, and each answer is dropped if its number is no longer the current one. The answers
 * collect in m_tests, m_pages and m_insights, the last two keyed by test id, and render() derives
 * the whole view from them. A run starts when the apps or the generation differ from those last
 * asked for, and ends in finishRun().
 */
#include "pages/abtests/ABTestsSection.h"

#include "design/CardButton.h"
#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "design/ProgressSpinner.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "pages/abtests/ABPerformanceModel.h"
#include "pages/abtests/ABTestCard.h"
#include "pages/abtests/ABTestOrder.h"
#include "pages/abtests/ABTexts.h"
#include "pages/abtests/ABVariant.h"
#include "pages/abtests/ABWidgets.h"
#include "pages/abtests/ABZoomView.h"
#include "pages/shared/IconImageCache.h"
#include "platform/Clock.h"
#include "store/ActionRunner.h"
#include "store/FutureHelpers.h"
#include "store/MainStore.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora::abtests {

namespace {

// Full-size screenshots: a 960-pixel rendition of a tall phone screenshot is about 8 MB decoded.
ImageCacheLimits screenshotLimits()
{
    ImageCacheLimits limits;
    // Limits for one image come first: 12 MiB as bytes and 1400 by 3200, or 4,480,000, pixels. The
    // total is the shared budget divided into units of 64 KiB, so 1 MiB of budget counts as 16.
    limits.maxImageBytes = 12 * 1024 * 1024;
    limits.maxPixels = 1400 * 3200;
    limits.maxCost = int(cacheBudget::kScreenshots / (64 * 1024));
    return limits;
}

// Puts the widgets into the column in this order, leaving any others after them.
template<class W> void arrange(QVBoxLayout *column, const QList<W *> &widgets)
{
    for (int i = 0; i < widgets.size(); ++i) {
        // A widget already in place is not touched. Going from A, B, C to C, A, B moves only C,
        // after which A and B already stand at 1 and 2.
        if (column->indexOf(widgets[i]) != i) {
            column->removeWidget(widgets[i]);
            column->insertWidget(i, widgets[i]);
        }
    }
}

} // namespace

// Builds every widget once; later changes only show, hide or feed them. The `context` parameter
// has been moved into the base class, so the body reads this->context() instead.
ABTestsSection::ABTestsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
    , m_actions(new ActionRunner(this->context().store, this))
    , m_minute(new QTimer(this))
{
    // This shared_ptr has no owner behind it: it never deletes the transport, which must therefore
    // outlive the cache.
    std::shared_ptr<HttpTransport> transport(std::shared_ptr<HttpTransport> {}, this->context().transport);
    m_shots = new IconImageCache(transport, this, screenshotLimits());

    QVBoxLayout *column = contentColumn();
    column->setSpacing(20);
    m_loading = new QWidget;
    m_loading->setObjectName(QStringLiteral("loading"));
    m_loading->setMinimumHeight(220);
    auto *loadingRow = new QHBoxLayout(m_loading);
    loadingRow->addWidget(new ProgressSpinner, 0, Qt::AlignCenter);
    column->addWidget(m_loading);

    m_connectCard = new RDCardButton(16, 16);
    m_connectCard->setObjectName(QStringLiteral("connect-card"));
    // This card stands for no single test, so it passes null.
    connect(m_connectCard, &QAbstractButton::clicked, this, [this] { openTest(nullptr); });
    auto *connectBody = new QWidget;
    connectBody->setMinimumHeight(220);
    auto *connectColumn = bareColumn(connectBody, 12);
    connectColumn->addStretch(1);
    connectColumn->addWidget(new StepIcon(StepIconStyle { QStringLiteral("flask"), kFlaskColour, kFlaskTint, 44 }), 0, Qt::AlignHCenter);
    connectColumn->addWidget(makeText(QStringLiteral("No A/B tests yet"), 17, QFont::DemiBold, RDColor::ink), 0, Qt::AlignHCenter);
    auto *openRow = new QWidget;
    auto *openLayout = new QHBoxLayout(openRow);
    openLayout->setContentsMargins(0, 0, 0, 0);
    openLayout->setSpacing(4);
    openLayout->addWidget(makeText(QStringLiteral("Open App Store Connect"), 13, QFont::DemiBold, RDColor::accent));
    openLayout->addWidget(new RDCardChevron);
    connectColumn->addWidget(openRow, 0, Qt::AlignHCenter);
    connectColumn->addStretch(1);
    m_errorText = makeText(QString(), 12, QFont::Normal, RDColor::muted);
    m_errorText->setObjectName(QStringLiteral("error-text"));
    m_errorText->setAlignment(Qt::AlignCenter);
    connectColumn->addWidget(m_errorText);
    connectColumn->addSpacing(16);
    m_connectCard->contentLayout()->addWidget(connectBody);
    column->addWidget(m_connectCard);

    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("test-list"));
    auto *listColumn = bareColumn(m_list, 20);
    // The active and finished groups each have a column of their own, because arrange() counts
    // positions from 0 and would otherwise mix them with the title.
    auto *active = new QWidget;
    m_activeColumn = bareColumn(active, 20);
    listColumn->addWidget(active);
    m_finishedTitle = new RDSectionTitle(QStringLiteral("Finished"));
    listColumn->addWidget(m_finishedTitle);
    auto *finished = new QWidget;
    m_finishedColumn = bareColumn(finished, 8);
    listColumn->addWidget(finished);
    column->addWidget(m_list);
    column->addStretch(1);

    // Phases and days depend on the clock, so the page is drawn again each minute from the data it
    // has, without a request.
    m_minute->setInterval(std::chrono::minutes(1));
    connect(m_minute, &QTimer::timeout, this, &ABTestsSection::redraw);
    m_minute->start();
    // Needs all the widgets above; it sets which of them show at first.
    render();
}

ABTestsSection::~ABTestsSection()
{
    // The fetch runs on the store's pool and ends at once when stopped; nothing here waits for it, and
    // its answer finds no page to go to.
    m_fetchStop.request_stop();
}

// Two equal identities mean the same question to the services, so a run already started for one
// need not start again.
ABTestsSection::LoadIdentity ABTestsSection::loadIdentity() const
{
    return { target().appIds(), generation() };
}

QDateTime ABTestsSection::now() const
{
    return context().clock ? context().clock->now() : QDateTime::currentDateTimeUtc();
}

void ABTestsSection::showEvent(QShowEvent *event)
{
    // Showing the page again with the same apps and generation starts nothing and keeps what it
    // has.
    Page::showEvent(event);
    if (m_startedIdentity != loadIdentity())
        startRun();
}

void ABTestsSection::generationChanged()
{
    if (m_startedIdentity != loadIdentity())
        startRun();
}

void ABTestsSection::ownAppsChanged()
{
    // The identity names the apps: another set of all apps asks App Store Connect again.
    if (m_startedIdentity != loadIdentity())
        startRun();
}

// Makes any earlier run stale and begins a new one. The tests, numbers and insights already held
// are not cleared, so they stay in view until new answers replace them.
void ABTestsSection::startRun()
{
    m_startedIdentity = loadIdentity();
    // Raised before the old fetch is stopped, so whatever that fetch still delivers no longer
    // matches.
    const quint64 run = ++m_run;
    m_idle = false;
    m_fetchStop.request_stop();
    // A stop source cannot be reset once stopped, so each run gets a fresh one; the token below
    // must be taken after this line.
    m_fetchStop = std::stop_source();
    MainStore *store = context().store;
    if (!context().makeAppleClient || !store)
        return takeTests(run, Unexpected(ABTestsFailure(NoAppleKey {})));
    // The key comes from the secret store without waiting for it; the requests run on the store's pool.
    const QList<TrackedApp> apps = target().apps;
    const std::stop_token stop = m_fetchStop.get_token();
    // The apps and the token are captured by value, so this run keeps its own even if the page's
    // target changes meanwhile.
    continueOn(context().makeAppleClient(), this, [this, run, apps, stop, store](const std::shared_ptr<AppleClient> &client) {
        if (run != m_run)
            return;
        if (!client)
            return takeTests(run, Unexpected(ABTestsFailure(NoAppleKey {})));
        // The job holds a share of the client, which keeps it alive on the pool even when the page
        // is gone.
        const auto fetching = store->runOnPool<ABTestsResult>([client, apps, stop] { return fetchABTests(*client, apps, stop); });
        continueOn(fetching, this, [this, run](const ABTestsResult &result) { takeTests(run, result); });
    });
}

void ABTestsSection::takeTests(quint64 run, const ABTestsResult &result)
{
    if (run != m_run)
        return;
    if (!result) {
        // An error is shown only while there is no list yet. A failed reload leaves the earlier
        // tests in place without a message, and a stop is never shown; either way the run still
        // finishes.
        if (!isStopped(result.error()) && !m_tests) {
            m_error = describeABTestsFailure(result.error());
            render();
        }
        finishRun(run);
        return;
    }
    m_tests = *result;
    m_error.reset();
    render();
    loadPages(run, 0);
}

// Asks for the page numbers of one test at a time, beginning at index `from`. Each answer calls
// this again with the next index, and when no test is left the insights begin. If the second of
// three tests has no day range, the calls go to 0, then 2, then askInsight().
void ABTestsSection::loadPages(quint64 run, qsizetype from)
{
    MainStore *store = context().store;
    const QDateTime at = now();
    // Without a store the loop is skipped and the insights follow at once.
    for (qsizetype i = from; store && i < m_tests->size(); ++i) {
        const ABTest &test = m_tests->at(i);
        const auto range = test.dayRange(at);
        if (!range)
            continue;
        const QString testId = test.id;
        const ViewQuery query { { QStringLiteral("from"), range->first }, { QStringLiteral("to"), range->second } };
        // The index and id are captured rather than a reference to the test, since a later run may
        // replace m_tests. The run check comes before the index is used, so it still refers to the
        // same list.
        continueOn(store->loadView(test.appId, QStringLiteral("pages"), query), this, [this, run, i, testId, store](const ViewAnswer &answer) {
            if (run != m_run)
                return;
            if (!answer) {
                // A failed answer skips this test only, and numbers kept from an earlier run stay.
                loadPages(run, i + 1);
                return;
            }
            // Decoding runs on the pool, away from the interface thread; bytes that do not decode
            // give none and leave the stored numbers as they were.
            auto decoding = store->runOnPool<std::optional<PageTitles>>([bytes = answer.data]() -> std::optional<PageTitles> {
                auto decoded = decodeJson<PageTitles>(bytes);
                return decoded ? std::optional<PageTitles>(std::move(*decoded)) : std::nullopt;
            });
            continueOn(decoding, this, [this, run, i, testId](const std::optional<PageTitles> &titles) {
                if (run != m_run)
                    return;
                if (titles) {
                    m_pages.insert(testId, *titles);
                    render();
                }
                loadPages(run, i + 1);
            });
        });
        // One request is now under way and its answer goes on from here. Continuing the loop would
        // start several chains, each ending in askInsight().
        return;
    }
    askInsight(run, 0);
}

// Works through the tests like loadPages(), one action at a time. It must follow that stage,
// because the request is built from the numbers in m_pages.
void ABTestsSection::askInsight(quint64 run, qsizetype from)
{
    const QDateTime at = now();
    for (qsizetype i = from; i < m_tests->size(); ++i) {
        const ABTest &test = m_tests->at(i);
        if (!asksInsight(test, at))
            continue;
        // Only a test with no state yet is shown as loading; an earlier insight stays visible
        // while a new one is asked for.
        if (!m_insights.contains(test.id)) {
            m_insights.insert(test.id, ABInsightLoading {});
            render();
        }
        // Without the original's screenshots no request is made and the loop goes straight to the
        // next test.
        if (!hasOriginalScreenshots(test)) {
            m_insights.insert(test.id, ABInsightUnavailable { insight::noScreenshots });
            render();
            continue;
        }
        const auto titles = m_pages.constFind(test.id);
        // A null pointer tells variantsOf() that no numbers arrived; otherwise it points into
        // m_pages, which does not change during this call.
        const std::optional<QList<ABVariant>> variants = variantsOf(test, titles != m_pages.cend() ? &*titles : nullptr);
        // The insight changes nothing the store holds: no view goes stale and the generation stays, or
        // every answer would restart the page.
        const ActionRequest request { insight::kAction, test.appId, insightPayload(test, variants, at), AfterAction::markStale({}) };
        const QString testId = test.id;
        const bool started = m_actions->run(request, [this, run, i, testId](const ActionAnswer &answer) {
            if (run != m_run)
                return;
            m_insights.insert(testId, answer ? insightStateFromAnswer(answer.data) : ABInsightState(ABInsightUnavailable { insight::couldNotRead }));
            render();
            askInsight(run, i + 1);
        });
        // An action that did not start is marked unreadable and the loop itself goes on. A started
        // one ends this call, and its answer continues from i + 1.
        if (!started) {
            m_insights.insert(testId, ABInsightUnavailable { insight::couldNotRead });
            render();
            continue;
        }
        return;
    }
    finishRun(run);
}

void ABTestsSection::finishRun(quint64 run)
{
    // A stale run must not mark the page idle while a newer one is still loading.
    if (run != m_run)
        return;
    // Set before the signal, so whoever receives it already finds the page idle.
    m_idle = true;
    emit runFinished();
}

void ABTestsSection::redraw()
{
    render();
}

void ABTestsSection::openTest(const ABTest *test)
{
    if (context().openWebAddress)
        context().openWebAddress(appStoreConnectURL(test, target().apps));
}

// Replaces any open zoom view. The insight goes along only when it is complete; a loading or
// unavailable one is passed as none.
void ABTestsSection::showZoom(const ABTest &test, int position)
{
    if (m_zoom)
        m_zoom->close();
    std::optional<ABInsight> ready;
    if (const auto found = m_insights.constFind(test.id); found != m_insights.cend())
        if (const auto *insight = std::get_if<ABInsight>(&*found))
            ready = *insight;
    m_zoom = new ABZoomView(test, position, ready, m_shots, this);
    m_zoom->setAttribute(Qt::WA_DeleteOnClose);
    // At most 1100 by 860, and no larger than the window: a window of 900 by 1000 gives 900 by
    // 860.
    m_zoom->resize(std::min(1100, window()->width()), std::min(860, window()->height()));
    m_zoom->open();
}

// Exactly one of three views shows: the spinner with neither tests nor error, the connect card
// after an error or for an empty list, the list otherwise. The error text appears only while there
// are no tests, so an empty list shows the card without it.
void ABTestsSection::render()
{
    m_loading->setVisible(!m_tests && !m_error);
    m_connectCard->setVisible(!m_tests ? m_error.has_value() : m_tests->isEmpty());
    m_errorText->setVisible(!m_tests && m_error);
    m_errorText->setText(m_error.value_or(QString()));
    m_list->setVisible(m_tests && !m_tests->isEmpty());
    if (m_tests)
        renderList(now());
}

// Matches the widgets to the tests by id: makes and feeds the wanted ones, retires the rest, then
// puts them in order. Reusing a widget keeps its state, such as the focus. One moment serves both
// groups, so no test falls between them or into both.
void ABTestsSection::renderList(const QDateTime &at)
{
    const CardActions actions { [this](const ABTest &test) { openTest(&test); },
        [this](const ABTest &test, int position) { showZoom(test, position); } };
    auto inputFor = [&](const ABTest &test) {
        CardInput input { test, target().apps, std::nullopt, std::nullopt, at };
        // Numbers or an insight that have not arrived stay unset, and the card is drawn without
        // them.
        if (const auto found = m_pages.constFind(test.id); found != m_pages.cend())
            input.pages = *found;
        if (const auto found = m_insights.constFind(test.id); found != m_insights.cend())
            input.insight = *found;
        return input;
    };

    QList<ABTestCard *> cards;
    QSet<QString> activeIds;
    for (const ABTest &test : activeTests(*m_tests, at)) {
        // Looking up a new id inserts a null entry, and the reference lets the new card be stored
        // in it; it must not be used after another insertion.
        ABTestCard *&card = m_cards[test.id];
        if (!card) {
            card = new ABTestCard(actions, m_shots);
            card->setObjectName(QStringLiteral("test-card"));
            m_activeColumn->addWidget(card);
        }
        card->setInput(inputFor(test));
        cards.append(card);
        activeIds.insert(test.id);
    }
    // Retires cards whose test is gone or has finished. A test that ends while the page is open
    // loses its card here and gets a row below in the same call.
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (activeIds.contains(it.key())) {
            ++it;
            continue;
        }
        retireWidget(it.value());
        // erase() returns the next entry, so the loop advances only in the branch that keeps one.
        it = m_cards.erase(it);
    }
    // New cards were added at the end of the column, so their place is set only now.
    arrange(m_activeColumn, cards);

    QList<ABFinishedRow *> rows;
    QSet<QString> finishedIds;
    for (const ABTest &test : finishedTests(*m_tests, at)) {
        ABFinishedRow *&row = m_rows[test.id];
        if (!row) {
            row = new ABFinishedRow(actions);
            m_finishedColumn->addWidget(row);
        }
        row->setInput(inputFor(test));
        rows.append(row);
        finishedIds.insert(test.id);
    }
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (finishedIds.contains(it.key())) {
            ++it;
            continue;
        }
        retireWidget(it.value());
        it = m_rows.erase(it);
    }
    arrange(m_finishedColumn, rows);
    m_finishedTitle->setVisible(!rows.isEmpty());
}

} // namespace velmora::abtests
