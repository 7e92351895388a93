#include "store/RemoteLoader.h"

#include "store/ErrorState.h"
#include "store/FutureHelpers.h"
#include "store/LoadingState.h"
#include "store/MainStore.h"

#include <QStackedLayout>

namespace velmora {

RemoteLoader::RemoteLoader(MainStore &store, QStringList appIds, QString view, ViewQuery query, Decoder decoder,
                           QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
    , m_appIds(std::move(appIds))
    , m_view(std::move(view))
    , m_query(std::move(query))
    , m_decoder(std::move(decoder))
    , m_stack(new QStackedLayout(this))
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

    if (m_shownKey != token.key) {
        // Only this key's cached copies: the previous key's page never stays under the new key.
        QHash<QString, Decoded> cached;
        for (const QString &appId : std::as_const(m_appIds)) {
            const auto bytes = store.cachedData(viewKey(appId, m_view, m_query));
            if (!bytes)
                continue;
            if (auto model = m_decoder(*bytes))
                cached.insert(appId, *model);
        }
        m_models = cached;
        m_shownKey = m_models.size() == m_appIds.size() ? std::optional<QString>(token.key) : std::nullopt;
        if (m_shownKey)
            present(m_models);
    }

    QStringList pending;
    for (const QString &appId : std::as_const(m_appIds)) {
        if (!m_models.contains(appId) || !store.isFresh(viewKey(appId, m_view, m_query)))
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
               [this, token, appId, pending, working](const ViewAnswer &answer) mutable {
            if (!isCurrent(token))
                return;
            if (!answer) {
                failed(token, *answer.error);
                return;
            }
            auto model = m_decoder(answer.data);
            if (!model) {
                failed(token, StoreError::decoding(model.error().text()));
                return;
            }
            working.insert(appId, *model);
            loadNext(token, pending, working);
        });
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
}

} // namespace velmora
