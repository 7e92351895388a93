/*
 * Shows one view for a set of apps: cached copies first, then fresh answers, with loading, error,
 * progress and failure shown around the content. startLoad issues a token, decodes cached copies
 * on the store's pool and passes them through useCachedCopies to loadPending; loadNext then
 * fetches the missing or stale apps one by one, and putOnScreen presents the full set. Each
 * continuation checks its token with isCurrent, so an overtaken load stops without touching the
 * page. m_shownRequest and m_shown record what is on screen, and state() derives the visible state
 * from them.
 */
#include "store/RemoteLoader.h"

#include "store/ErrorState.h"
#include "store/FutureHelpers.h"
#include "store/LoadingState.h"
#include "store/MainStore.h"
#include "store/ProgressLine.h"
#include "store/UpdateFailedRow.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

namespace {

// A stack as tall as the page on screen. QStackedLayout measures every page it holds, so a short
// content was held at the loading and error states' height, its spare height spread around it.
class ShownPageStack final : public QStackedLayout
{
public:
    explicit ShownPageStack(QWidget *parent) : QStackedLayout(parent) { }

    QSize sizeHint() const override { return shown() ? shown()->sizeHint() : QSize(); }
    QSize minimumSize() const override { return shown() ? shown()->minimumSize() : QSize(); }
    bool hasHeightForWidth() const override { return shown() && shown()->hasHeightForWidth(); }
    int heightForWidth(int width) const override
    {
        // The height never falls below the page's minimum; -1 is Qt's way of saying that height
        // does not depend on width.
        return hasHeightForWidth() ? std::max(shown()->heightForWidth(width), minimumSize().height()) : -1;
    }
    Qt::Orientations expandingDirections() const override
    {
        return shown() ? shown()->expandingDirections() : Qt::Orientations();
    }

private:
    // Null while the stack has no page, since currentIndex() is then -1; the overrides test for
    // that.
    QLayoutItem *shown() const { return itemAt(currentIndex()); }
};

// The models to hand to a page.
QHash<QString, std::shared_ptr<const void>> modelsOf(const auto &loaded)
{
    QHash<QString, std::shared_ptr<const void>> models;
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
        models.insert(it.key(), it.value().model);
    return models;
}

bool sameBytes(const auto &a, const auto &b)
{
    // The loop only proves that each entry of a is in b with equal bytes. The size check after it
    // catches extra entries in b: {x} against {x, y} passes the loop and still differs.
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto other = b.constFind(it.key());
        if (other == b.cend() || other->bytes != it->bytes)
            return false;
    }
    return a.size() == b.size();
}

} // namespace

RemoteLoader::RemoteLoader(MainStore &store, QStringList appIds, QString view, ViewQuery query, Decoder decoder,
                           QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
    , m_request { std::move(appIds), std::move(view), std::move(query) }
    , m_decoder(std::move(decoder))
    , m_column(new QVBoxLayout(this))
    , m_stack(new ShownPageStack(nullptr))
    , m_loading(new LoadingState(320, this))
    , m_errorState(new ErrorState({}, this))
    , m_content(content ? content : new QWidget(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addLayout(m_stack);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_errorState);
    // Adding the content to the stack makes this loader its parent, and so its owner.
    m_stack->addWidget(m_content);
    m_stack->setCurrentWidget(m_loading);
    // The retry is not tied to the current load: it starts a new one.
    connect(m_errorState, &ErrorState::retryRequested, this, &RemoteLoader::reload);
    // The generation is part of loadIdentity(), so a new one makes a visible loader load again
    // though its request is unchanged.
    connect(&store, &MainStore::generationChanged, this, &RemoteLoader::requestChanged);
}

RemoteLoader::~RemoteLoader() = default;

QString RemoteLoader::keyOf(const Request &request)
{
    return combinedViewKey(request.appIds, request.view, request.query);
}

RemoteLoader::LoadIdentity RemoteLoader::loadIdentity() const
{
    // Two loads are alike only if both the request and the store's generation match; without a
    // store the generation counts as 0.
    return { m_request, m_store ? m_store->generation() : 0 };
}

std::optional<QString> RemoteLoader::shownKey() const
{
    if (!m_shownRequest)
        return std::nullopt;
    return keyOf(*m_shownRequest);
}

RemoteLoader::State RemoteLoader::state() const
{
    // An error matters here only while nothing has been shown. Once a page is up it stays up, as
    // Content or Refreshing, and updateState reports the failure in a row above it.
    if (!m_shownRequest)
        return m_error ? State::Error : State::Loading;
    return *m_shownRequest == m_request ? State::Content : State::Refreshing;
}

void RemoteLoader::setAppIds(const QStringList &appIds)
{
    setRequest(appIds, m_request.view, m_request.query);
}

void RemoteLoader::setView(const QString &view)
{
    setRequest(m_request.appIds, view, m_request.query);
}

void RemoteLoader::setQuery(const ViewQuery &query)
{
    setRequest(m_request.appIds, m_request.view, query);
}

void RemoteLoader::setRequest(const QStringList &appIds, const QString &view, const ViewQuery &query)
{
    m_request = { appIds, view, query };
    requestChanged();
}

void RemoteLoader::requestChanged()
{
    // The state is updated even when hidden, but a load starts only on screen; showEvent makes up
    // for it later. Comparing with the started identity keeps a repeated, unchanged request from
    // restarting a running load.
    updateState();
    if (isVisible() && loadIdentity() != m_startedIdentity)
        startLoad();
}

void RemoteLoader::reload()
{
    startLoad();
}

void RemoteLoader::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    startLoad();
}

void RemoteLoader::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Leaving the screen ends the running load: its answer will find a newer serial.
    ++m_serial;
    m_endedSerial = m_serial;
    // Forgotten so that the next request change on screen is not taken for the load that was just
    // ended.
    m_startedIdentity.reset();
}

void RemoteLoader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The line lies over the page and is in no layout, so its width has to follow by hand.
    if (m_progressLine)
        m_progressLine->setGeometry(0, 0, width(), ProgressLine::kThickness);
}

bool RemoteLoader::isCurrent(const LoadToken &token) const
{
    // The serial rules out loads overtaken by a newer one or by hiding: if load 4 is running and a
    // new view starts load 5, the answer to 4 is dropped. The identity also rules out a load whose
    // request or generation changed without a new start.
    return m_store && token.serial == m_serial && token.identity == loadIdentity();
}

void RemoteLoader::startLoad()
{
    if (!m_store)
        return;
    MainStore &store = *m_store;
    const LoadToken token { ++m_serial, loadIdentity() };
    m_startedIdentity = token.identity;
    m_error.reset();

    // With this request already on screen the cached copies are skipped: the shown models serve as
    // the working set, and only stale apps are asked for again.
    if (m_shownRequest == m_request) {
        loadPending(token, m_shown);
        return;
    }
    // Another key's page, if any, stays on screen (refreshing) until this key's own replaces it.
    updateState();
    // Cached bytes are collected here, fresh or not, and only their decoding goes to the pool,
    // where the lambda works on its own copies and not on the loader.
    QHash<QString, QByteArray> copies;
    for (const QString &appId : std::as_const(m_request.appIds)) {
        if (auto bytes = store.cachedData(viewKey(appId, m_request.view, m_request.query)))
            copies.insert(appId, *bytes);
    }
    if (copies.isEmpty()) {
        useCachedCopies(token, {});
        return;
    }
    // A copy that does not decode is left out without a report: the service is asked instead.
    auto decodeCopies = [decoder = m_decoder, copies] {
        LoadedApps loaded;
        for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
            if (auto model = decoder(it.value()))
                loaded.insert(it.key(), { *model, it.value() });
        }
        return loaded;
    };
    continueOn(store.runOnPool<LoadedApps>(decodeCopies), this, [this, token](const LoadedApps &cached) {
        if (isCurrent(token))
            useCachedCopies(token, cached);
    });
}

void RemoteLoader::useCachedCopies(const LoadToken &token, const LoadedApps &cached)
{
    // Cached copies go on screen only as a full set: with two of three apps decoded, the page
    // waits for the third instead of showing a partial result. An empty app list passes at once
    // and presents an empty set.
    if (cached.size() == m_request.appIds.size())
        putOnScreen(token, cached);
    loadPending(token, cached);
}

void RemoteLoader::loadPending(const LoadToken &token, const LoadedApps &working)
{
    QStringList pending;
    for (const QString &appId : std::as_const(m_request.appIds)) {
        // An app stays in working even when it is stale, and its newer answer replaces it later.
        // With A fresh, B stale and C missing, pending becomes B, C and A is not fetched.
        if (!working.contains(appId) || !m_store->isFresh(viewKey(appId, m_request.view, m_request.query)))
            pending.append(appId);
    }
    updateState();
    if (pending.isEmpty()) {
        m_endedSerial = token.serial;
        return;
    }
    loadNext(token, pending, working);
}

// Handles one app per round and calls itself again from the continuation, carrying the collected
// models along in working. The page changes only after the last app, so a failure halfway leaves
// what is on screen untouched.
void RemoteLoader::loadNext(LoadToken token, QStringList pending, LoadedApps working)
{
    if (!isCurrent(token))
        return;
    // The set is complete now, with each app of the request fetched or taken over from the cache.
    if (pending.isEmpty()) {
        putOnScreen(token, working);
        return;
    }
    const QString appId = pending.takeFirst();
    continueOn(m_store->loadView(appId, m_request.view, m_request.query), this,
               [this, token, appId, pending, working](const ViewAnswer &answer) mutable {
                   if (!isCurrent(token))
                       return;
                   if (!answer) {
                       failed(token, *answer.error);
                       return;
                   }
                   // The bytes on screen need no second decode.
                   const auto shown = m_shown.constFind(appId);
                   // The model can be reused only if the page on screen belongs to this same
                   // request and the app's bytes are equal; under another request the same bytes
                   // could sit beside a different view.
                   if (m_shownRequest == token.identity.request && shown != m_shown.cend() && shown->bytes == answer.data) {
                       working.insert(appId, *shown);
                       loadNext(token, std::move(pending), std::move(working));
                       return;
                   }
                   auto decode = [decoder = m_decoder, bytes = answer.data] { return decoder(bytes); };
                   continueOn(m_store->runOnPool<DecodeResult>(decode), this,
                              [this, token, appId, bytes = answer.data, pending, working](const DecodeResult &model) {
                                  decoded(token, appId, bytes, pending, working, model);
                              });
               });
}

void RemoteLoader::decoded(const LoadToken &token, const QString &appId, const QByteArray &bytes, QStringList pending,
                           LoadedApps working, const DecodeResult &model)
{
    // Checked again because the request may have changed, or the loader been hidden, during the
    // decode.
    if (!isCurrent(token))
        return;
    if (!model) {
        failed(token, model.error());
        return;
    }
    working.insert(appId, { *model, bytes });
    loadNext(token, std::move(pending), std::move(working));
}

void RemoteLoader::putOnScreen(const LoadToken &token, const LoadedApps &loaded)
{
    // The page stays as it is until a combined value is there; a later put supersedes a running combine.
    const quint64 serial = ++m_combineSerial;
    // Equal bytes make combining pointless, so presentLoaded gets an empty value, which it does
    // not use in that case.
    const bool alreadyShown = m_shownRequest == token.identity.request && sameBytes(m_shown, loaded);
    if (alreadyShown || !m_combiner) {
        presentLoaded(token, loaded, {});
        return;
    }
    auto combine = [combiner = m_combiner, models = modelsOf(loaded)] { return combiner(models); };
    continueOn(m_store->runOnPool<Decoded>(combine), this, [this, token, loaded, serial](const Decoded &combined) {
        // Both tests are needed: one load can put cached and then fetched models on screen under
        // the same token, and only m_combineSerial tells these two combines apart.
        if (serial == m_combineSerial && isCurrent(token))
            presentLoaded(token, loaded, combined);
    });
}

void RemoteLoader::presentLoaded(const LoadToken &token, const LoadedApps &loaded, const Decoded &combined)
{
    // Must be worked out before m_shown is overwritten, or the sets would always match. When
    // nothing changed the content is not presented again and only the bookkeeping moves on.
    const bool alreadyShown = m_shownRequest == token.identity.request && sameBytes(m_shown, loaded);
    m_shown = loaded;
    m_shownRequest = token.identity.request;
    m_endedSerial = token.serial;
    if (!alreadyShown) {
        if (m_combiner)
            presentCombined(combined);
        else
            present(modelsOf(m_shown));
    }
    updateState();
}

void RemoteLoader::failed(const LoadToken &token, const VelmoraFailure &error)
{
    m_endedSerial = token.serial;
    // A cancelled load sets no error, so the page stays as it was.
    if (error.isCancelled())
        return;
    m_error = userMessage(error);
    updateState();
}

void RemoteLoader::updateState()
{
    // The loader's size follows the page it shows.
    const QWidget *before = m_stack->currentWidget();
    // state() gives Error only when m_error is set, so the message can be read there without a
    // test.
    const State now = state();
    switch (now) {
    case State::Content:
    case State::Refreshing:
        m_stack->setCurrentWidget(m_content);
        break;
    case State::Error:
        m_errorState->setMessage(*m_error);
        m_stack->setCurrentWidget(m_errorState);
        break;
    case State::Loading:
        m_stack->setCurrentWidget(m_loading);
        break;
    }
    const bool pageShown = now == State::Content || now == State::Refreshing;
    // Progress line and failure row exclude each other: a failed refresh swaps the line for the
    // row, while the old page stays below.
    showProgressLine(now == State::Refreshing && !m_error);
    showFailedRow(pageShown && m_error);
    // Layouts keep their computed sizes, so both are invalidated when the page changes; otherwise
    // the loader would hold the former page's height.
    if (m_stack->currentWidget() != before) {
        m_stack->invalidate();
        m_column->invalidate();
    }
}

void RemoteLoader::showProgressLine(bool shown)
{
    // Created when first needed; hiding a line that was never made does nothing.
    if (!m_progressLine) {
        if (!shown)
            return;
        m_progressLine = new ProgressLine(this);
        m_progressLine->setObjectName(QStringLiteral("updateProgress"));
        m_progressLine->setGeometry(0, 0, width(), ProgressLine::kThickness);
    }
    // Raised each time so that it lies above the page, including widgets added since it was made.
    if (shown)
        m_progressLine->raise();
    m_progressLine->setVisible(shown);
}

void RemoteLoader::showFailedRow(bool shown)
{
    if (!m_failedRow) {
        if (!shown)
            return;
        m_failedRow = new UpdateFailedRow(this);
        m_failedRow->setObjectName(QStringLiteral("updateFailed"));
        connect(m_failedRow, &UpdateFailedRow::retryRequested, this, &RemoteLoader::reload);
        // Unlike the progress line, the row is part of the column, so it pushes the page down
        // instead of covering it.
        m_column->insertWidget(0, m_failedRow);
    }
    m_failedRow->setVisible(shown);
}

} // namespace velmora
