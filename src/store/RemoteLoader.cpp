#include "store/RemoteLoader.h"

#include "store/ErrorState.h"
#include "store/FutureHelpers.h"
#include "store/LoadingState.h"
#include "store/MainStore.h"

#include <QStackedLayout>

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
        return hasHeightForWidth() ? std::max(shown()->heightForWidth(width), minimumSize().height()) : -1;
    }
    Qt::Orientations expandingDirections() const override
    {
        return shown() ? shown()->expandingDirections() : Qt::Orientations();
    }

private:
    QLayoutItem *shown() const { return itemAt(currentIndex()); }
};

} // namespace

RemoteLoader::RemoteLoader(MainStore &store, QStringList appIds, QString view, ViewQuery query, Decoder decoder,
                           QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
    , m_appIds(std::move(appIds))
    , m_view(std::move(view))
    , m_query(std::move(query))
    , m_decoder(std::move(decoder))
    , m_stack(new ShownPageStack(this))
    , m_loading(new LoadingState(320, this))
    , m_errorState(new ErrorState({}, this))
    , m_content(content ? content : new QWidget(this))
{
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_errorState);
    m_stack->addWidget(m_content);
    m_stack->setCurrentWidget(m_loading);
    // The retry is not tied to the current load: it starts a new one.
    connect(m_errorState, &ErrorState::retryRequested, this, &RemoteLoader::reload);
    connect(&store, &MainStore::generationChanged, this, &RemoteLoader::requestChanged);
}

RemoteLoader::~RemoteLoader() = default;

QString RemoteLoader::loadIdentity() const
{
    return currentKey() + QLatin1Char('|') + QString::number(m_store ? m_store->generation() : 0);
}

RemoteLoader::State RemoteLoader::state() const
{
    if (m_shownKey == currentKey() && std::all_of(m_appIds.cbegin(), m_appIds.cend(), [this](const QString &id) {
            return m_models.contains(id);
        }))
        return State::Content;
    return m_error ? State::Error : State::Loading;
}

void RemoteLoader::setAppIds(const QStringList &appIds)
{
    setRequest(appIds, m_view, m_query);
}

void RemoteLoader::setView(const QString &view)
{
    setRequest(m_appIds, view, m_query);
}

void RemoteLoader::setQuery(const ViewQuery &query)
{
    setRequest(m_appIds, m_view, query);
}

void RemoteLoader::setRequest(const QStringList &appIds, const QString &view, const ViewQuery &query)
{
    m_appIds = appIds;
    m_view = view;
    m_query = query;
    requestChanged();
}

void RemoteLoader::requestChanged()
{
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
    m_startedIdentity.clear();
}

bool RemoteLoader::isCurrent(const LoadToken &token) const
{
    return m_store && token.serial == m_serial && token.key == currentKey() && token.generation == m_store->generation();
}

void RemoteLoader::startLoad()
{
    if (!m_store)
        return;
    MainStore &store = *m_store;
    const LoadToken token { ++m_serial, currentKey(), store.generation() };
    m_startedIdentity = loadIdentity();
    m_error.reset();

    if (m_shownKey == token.key) {
        loadPending(token);
        return;
    }
    // Only this key's cached copies: the previous key's page never stays under the new key.
    m_models.clear();
    m_shownKey.reset();
    updateState();
    QHash<QString, QByteArray> copies;
    for (const QString &appId : std::as_const(m_appIds)) {
        if (auto bytes = store.cachedData(viewKey(appId, m_view, m_query)))
            copies.insert(appId, *bytes);
    }
    if (copies.isEmpty()) {
        useCachedCopies(token, {});
        return;
    }
    // A copy that does not decode is left out without a report: the service is asked instead.
    auto decodeCopies = [decoder = m_decoder, copies] {
        QHash<QString, Decoded> models;
        for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
            if (auto model = decoder(it.value()))
                models.insert(it.key(), *model);
        }
        return models;
    };
    continueOn(store.runOnPool<QHash<QString, Decoded>>(decodeCopies), this,
               [this, token](const QHash<QString, Decoded> &cached) {
                   if (isCurrent(token))
                       useCachedCopies(token, cached);
               });
}

void RemoteLoader::useCachedCopies(const LoadToken &token, const QHash<QString, Decoded> &cached)
{
    m_models = cached;
    m_shownKey = m_models.size() == m_appIds.size() ? std::optional<QString>(token.key) : std::nullopt;
    if (m_shownKey)
        present(m_models);
    loadPending(token);
}

void RemoteLoader::loadPending(const LoadToken &token)
{
    QStringList pending;
    for (const QString &appId : std::as_const(m_appIds)) {
        if (!m_models.contains(appId) || !m_store->isFresh(viewKey(appId, m_view, m_query)))
            pending.append(appId);
    }
    updateState();
    if (pending.isEmpty())
        return;
    loadNext(token, pending, m_models);
}

void RemoteLoader::loadNext(LoadToken token, QStringList pending, QHash<QString, Decoded> working)
{
    if (!isCurrent(token))
        return;
    if (pending.isEmpty()) {
        m_models = std::move(working);
        m_shownKey = token.key;
        present(m_models);
        updateState();
        return;
    }
    const QString appId = pending.takeFirst();
    continueOn(m_store->loadView(appId, m_view, m_query), this,
               [this, token, appId, pending, working](const ViewAnswer &answer) {
                   if (!isCurrent(token))
                       return;
                   if (!answer) {
                       failed(token, *answer.error);
                       return;
                   }
                   auto decode = [decoder = m_decoder, bytes = answer.data] { return decoder(bytes); };
                   continueOn(m_store->runOnPool<DecodeResult>(decode), this,
                              [this, token, appId, pending, working](const DecodeResult &model) {
                                  decoded(token, appId, pending, working, model);
                              });
               });
}

void RemoteLoader::decoded(const LoadToken &token, const QString &appId, QStringList pending,
                           QHash<QString, Decoded> working, const DecodeResult &model)
{
    if (!isCurrent(token))
        return;
    if (!model) {
        failed(token, StoreError::decoding(model.error().text()));
        return;
    }
    working.insert(appId, *model);
    loadNext(token, std::move(pending), std::move(working));
}

void RemoteLoader::failed(const LoadToken &token, const StoreError &error)
{
    if (error.isCancelled())
        return;
    // A page on screen for this key stays as it is; only an empty one shows the sentence.
    if (m_shownKey != token.key)
        m_error = userMessage(error);
    updateState();
}

void RemoteLoader::updateState()
{
    // The loader's size follows the page it shows.
    const QWidget *before = m_stack->currentWidget();
    switch (state()) {
    case State::Content:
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
    if (m_stack->currentWidget() != before)
        m_stack->invalidate();
}

} // namespace velmora
