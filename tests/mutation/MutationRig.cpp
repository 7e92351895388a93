#include "MutationRig.h"

#include "pages/PageRegistry.h"
#include "pages/allappsoverview/OverviewSection.h"
#include "pages/stages/StageLoad.h"
#include "pages/stages/StageOverviewBody.h"
#include "pages/stages/StageOverviewPage.h"
#include "platform/CurlTransport.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "support/EventLoopWait.h"
#include "support/TestStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QScrollArea>
#include <QThread>

#include <algorithm>

namespace velmora::mutation {

namespace {

constexpr int kWidth = 1200;
constexpr int kTallest = 12000; // a page taller than this is laid out and painted this far
constexpr int kSlice = 3000;
// A load that has not ended by then counts as a hang: the longest honest one in the sanitized build
// takes a few seconds.
constexpr int kSettleLimitMs = 60000;

// Every visible loader has shown its answer or failed, nothing is in flight, and no render waits, on
// several turns of the event loop in a row.
bool settle(Page &page, const std::atomic<int> &inFlight)
{
    const QDeadlineTimer deadline(kSettleLimitMs);
    int quietTurns = 0;
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        bool busy = inFlight.load() > 0 || page.renderRequested();
        // The pages that load without a loader of the store's say so themselves.
        if (const auto *overview = qobject_cast<const allappsoverview::OverviewSection *>(&page))
            busy = busy || overview->state() == allappsoverview::OverviewState::loading;
        if (const auto *stage = qobject_cast<const stages::StageOverviewPage *>(&page))
            busy = busy || stage->body()->load()->running();
        for (const RemoteLoader *loader : page.findChildren<RemoteLoader *>()) {
            if (!loader->isVisible())
                continue;
            const RemoteLoader::State state = loader->state();
            if (state == RemoteLoader::State::Loading
                || (state == RemoteLoader::State::Refreshing && !loader->errorText()))
                busy = true;
        }
        quietTurns = busy ? 0 : quietTurns + 1;
        if (quietTurns >= 5)
            return true;
        QThread::msleep(2);
    }
    return false;
}

// The page laid out at its full height, as the window's scroll area holds it, and painted whole.
void paintWhole(QWidget &page)
{
    page.resize(kWidth, 900);
    page.ensurePolished();
    if (QLayout *layout = page.layout())
        layout->activate();
    const int wanted = page.hasHeightForWidth() ? page.heightForWidth(kWidth) : page.sizeHint().height();
    const int height = std::clamp(wanted, 900, kTallest);
    page.resize(kWidth, height);
    if (QLayout *layout = page.layout())
        layout->activate();
    QCoreApplication::sendPostedEvents();
    QImage image(kWidth, kSlice, QImage::Format_ARGB32_Premultiplied);
    for (int top = 0; top < height; top += kSlice) {
        image.fill(Qt::white);
        page.render(&image, QPoint(0, 0), QRegion(0, top, kWidth, std::min(kSlice, height - top)));
    }
}

} // namespace

const QList<PageCase> &pageCases()
{
    static const QList<PageCase> cases {
        { "overview", AppSection::overview, true },
        { "app-overview", AppSection::overview, false },
        { "abtests", AppSection::abTests, false },
        { "competitors", AppSection::competitors, false },
        { "countries", AppSection::countries, false },
        { "rankings", AppSection::rankings, false },
        { "rankings-all", AppSection::rankings, true },
        { "top10", AppSection::top10, false },
        { "releases", AppSection::releases, false },
        { "releases-all", AppSection::releases, true },
        { "ratings", AppSection::ratings, false },
        { "revenue", AppSection::revenue, false },
        { "churn", AppSection::churn, false },
        { "downloads", AppSection::downloads, false },
        { "opportunities", AppSection::opportunities, false },
        { "usage", AppSection::usage, false },
        { "stage-posts", AppSection::stagePosts, false },
        { "stage-impressions", AppSection::stageImpressions, true },
        { "stage-page-views", AppSection::stagePageViews, false },
        { "stage-downloads", AppSection::stageDownloads, false },
        { "stage-retained", AppSection::stageRetained, false },
        { "stage-paying", AppSection::stagePaying, false },
        { "metadata", AppSection::metadata, false },
        { "wording", AppSection::wording, false },
        { "marketing", AppSection::marketing, false },
        { "marketing-all", AppSection::marketing, true },
        { "recommendations", AppSection::recommendations, false },
    };
    return cases;
}

// What the front answers, shared with the server's threads.
struct MutationRig::Answers
{
    std::mutex mutex;
    QHash<QByteArray, std::pair<int, QByteArray>> samples; // by request target
    std::optional<std::pair<QByteArray, QByteArray>> replaced;
    std::atomic<int> inFlight { 0 };
    QByteArray upstream; // "http://127.0.0.1:<port>"
    CurlTransport transport;

    test::FakeReply answer(const test::RecordedRequest &request)
    {
        ++inFlight;
        const auto leave = qScopeGuard([this] { --inFlight; });
        {
            const std::lock_guard lock(mutex);
            if (replaced && replaced->first == request.target)
                return test::FakeReply::json(replaced->second);
            if (const auto found = samples.constFind(request.target); found != samples.constEnd())
                return test::FakeReply::json(found->second, found->first);
        }
        HttpRequest ask;
        ask.url = QUrl::fromEncoded(upstream + request.target);
        const HttpResult result = transport.send(ask);
        const std::pair<int, QByteArray> answered = result ? std::pair { result->status, result->body }
                                                           : std::pair { 502, QByteArray(R"({"error":"upstream failed"})") };
        const std::lock_guard lock(mutex);
        samples.insert(request.target, answered);
        return test::FakeReply::json(answered.second, answered.first);
    }
};

MutationRig::MutationRig() : m_answers(std::make_shared<Answers>())
{
    m_answers->upstream = "http://127.0.0.1:" + QByteArray::number(m_service.port());
    m_front.onPrefix("GET", "/", [answers = m_answers](const test::RecordedRequest &request) { return answers->answer(request); });
    QTemporaryDir startData;
    const std::unique_ptr<MainStore> store =
        test::makeTestStore(m_front.url(), startData.path(), { .token = QStringLiteral("dev-token-demo"), .runningTests = true });
    if (!test::waitFor(store->loadApps(false), 120000) || store->ownApps().isEmpty())
        qFatal("the development service lists no own app");
    m_ownApps = store->ownApps();
    m_startTargets = requestedTargets();
}

MutationRig::~MutationRig()
{
    m_store.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<QByteArray> MutationRig::requestedTargets() const
{
    QList<QByteArray> targets;
    for (const test::RecordedRequest &request : m_front.requests()) {
        if (request.method == "GET" && !targets.contains(request.target))
            targets.append(request.target);
    }
    return targets;
}

QList<QByteArray> MutationRig::targets(const PageCase &page)
{
    m_front.clearRequests();
    run(page, std::nullopt);
    QList<QByteArray> targets;
    const QList<QByteArray> requested = requestedTargets();
    for (const QByteArray &target : requested.isEmpty() ? m_startTargets : requested) {
        if (sample(target).size() > 2)
            targets.append(target);
    }
    return targets;
}

QByteArray MutationRig::sample(const QByteArray &target) const
{
    const std::lock_guard lock(m_answers->mutex);
    const auto found = m_answers->samples.constFind(target);
    return found != m_answers->samples.constEnd() && found->first == 200 ? found->second : QByteArray();
}

MainStore &MutationRig::storeFor(const PageCase &page)
{
    if (!m_store || m_storePage != page.name) {
        m_store.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        test::TestStoreOptions options { .runningTests = true };
        options.tokenSource = [identity = m_identity] {
            return std::optional<QString>(QStringLiteral("dev-token-demo-") + QString::number(identity->load()));
        };
        // A folder that could not be made (a full disk) has an empty path, which would read as the
        // working folder: the store would write there and the sweep after each page would empty it.
        if (!m_data.isValid())
            qFatal("no temporary folder for the store's data: %s", qPrintable(m_data.errorString()));
        m_store = test::makeTestStore(m_front.url(), m_data.path(), options);
        m_storePage = page.name;
        test::waitFor(m_store->loadApps(false), kSettleLimitMs);
    }
    ++*m_identity;
    m_store->syncDiskAccount();
    return *m_store;
}

PageOutcome MutationRig::run(const PageCase &page, const std::optional<std::pair<QByteArray, QByteArray>> &replaced)
{
    {
        const std::lock_guard lock(m_answers->mutex);
        m_answers->replaced = replaced;
    }
    MainStore &store = storeFor(page);
    // The tracked apps are asked for again only when their answer is the one mangled.
    if (replaced && m_startTargets.contains(replaced->first))
        test::waitFor(store.loadApps(true), kSettleLimitMs);
    PageContext context;
    context.store = &store;
    context.settings = &m_settings;
    PageTarget target;
    target.section = page.section;
    target.allApps = page.allApps;
    target.apps = page.allApps ? m_ownApps : m_ownApps.mid(0, 1);
    PageFeed feed;
    feed.ownApps = m_ownApps;
    feed.generation = store.generation();

    // What a page asks for itself is what follows here.
    m_front.clearRequests();
    PageOutcome outcome;
    QElapsedTimer clock;
    clock.start();
    Page *made = makePage(context, target, feed);
    if (!made)
        qFatal("the registry makes no page for %s", page.name);
    // Hosted as the window hosts it: in a scroll area that takes the page's width and height, however
    // wide a child of it insists on being.
    auto area = std::make_unique<QScrollArea>();
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(made);
    area->resize(kWidth, 900);
    area->show();
    outcome.settled = settle(*made, m_answers->inFlight);
    paintWhole(*made);
    outcome.milliseconds = clock.elapsed();
    area.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The identity's cached answers are of no further use.
    if (!m_data.isValid())
        return outcome;
    for (const QFileInfo &entry : QDir(m_data.path()).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot))
        entry.isDir() ? static_cast<void>(QDir(entry.filePath()).removeRecursively()) : static_cast<void>(QFile::remove(entry.filePath()));
    return outcome;
}

} // namespace velmora::mutation
