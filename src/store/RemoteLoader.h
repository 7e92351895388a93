#pragma once

#include "platform/Json.h"
#include "store/ViewKeys.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;

namespace velmora {

class ErrorState;
class LoadingState;
class MainStore;
struct StoreError;

// Shows one server view for one or several apps: a cached copy of the current key at once (any age),
// then a reload unless every copy is fresh; the loading state while nothing can be shown; the error
// state (one sentence, "Try again") only when a load failed with nothing on screen for the key.
//
// Each load carries a token (its serial, its key and the store's generation): a change of key, a new
// generation, hiding the loader or a retry start a new load, and an answer of an older one writes
// nothing. Several apps load one after the other; the page changes once, when every app arrived, so a
// partial merge is never shown. Answers and cached copies decode on the store's pool; the main thread
// only receives the finished models (a loader destroyed meanwhile receives nothing).
class RemoteLoader : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoteLoader)

public:
    enum class State { Loading, Error, Content };

    ~RemoteLoader() override;

    void setAppIds(const QStringList &appIds);
    void setView(const QString &view);
    void setQuery(const ViewQuery &query);
    void setRequest(const QStringList &appIds, const QString &view, const ViewQuery &query);

    const QStringList &appIds() const { return m_appIds; }
    QString currentKey() const { return combinedViewKey(m_appIds, m_view, m_query); }
    // The key, "|", the generation: what identifies the running load.
    QString loadIdentity() const;
    std::optional<QString> shownKey() const { return m_shownKey; }
    std::optional<QString> errorText() const { return m_error; }
    State state() const;

    // Starts a new load now (what "Try again" does).
    void reload();

protected:
    using Decoded = std::shared_ptr<const void>;
    using DecodeResult = Expected<Decoded, JsonError>;
    // Called on a worker thread: it must not touch the loader or the page.
    using Decoder = std::function<DecodeResult(const QByteArray &)>;

    RemoteLoader(MainStore &store, QStringList appIds, QString view, ViewQuery query, Decoder decoder,
                 QWidget *content, QWidget *parent);

    // Called with a model for every app of the current key.
    virtual void present(const QHash<QString, Decoded> &models) = 0;

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct LoadToken
    {
        quint64 serial = 0;
        QString key;
        qint64 generation = 0;
    };

    void requestChanged();
    void startLoad();
    // Shows the key's cached copies (those that decoded), then asks for what is missing or stale.
    void useCachedCopies(const LoadToken &token, const QHash<QString, Decoded> &cached);
    void loadPending(const LoadToken &token);
    void loadNext(LoadToken token, QStringList pending, QHash<QString, Decoded> working);
    void decoded(const LoadToken &token, const QString &appId, QStringList pending, QHash<QString, Decoded> working,
                 const DecodeResult &model);
    void failed(const LoadToken &token, const StoreError &error);
    bool isCurrent(const LoadToken &token) const;
    void updateState();

    QPointer<MainStore> m_store;
    QStringList m_appIds;
    QString m_view;
    ViewQuery m_query;
    Decoder m_decoder;

    QHash<QString, Decoded> m_models;
    std::optional<QString> m_shownKey;
    std::optional<QString> m_error;
    quint64 m_serial = 0;
    QString m_startedIdentity; // the identity of the last load started while on screen

    QStackedLayout *m_stack;
    LoadingState *m_loading;
    ErrorState *m_errorState;
    QWidget *m_content;
};

// One app's view decoded into Model (a type with `static Model fromJson(const JsonReader &)`, which
// runs on the store's pool and so touches nothing but its input).
// `apply` draws the page into `content` whenever a model for the current key is on screen.
template<class Model>
class RemoteView final : public RemoteLoader
{
public:
    using Apply = std::function<void(const Model &)>;

    RemoteView(MainStore &store, const QString &appId, const QString &view, const ViewQuery &query, QWidget *content,
               Apply apply, QWidget *parent = nullptr)
        : RemoteLoader(store, { appId }, view, query, decoder(), content, parent)
        , m_apply(std::move(apply))
    {
    }

    void setAppId(const QString &appId) { setAppIds({ appId }); }

    static Decoder decoder()
    {
        return [](const QByteArray &bytes) -> Expected<Decoded, JsonError> {
            auto model = decodeJson<Model>(bytes);
            if (!model)
                return Unexpected(model.error());
            return Decoded(std::make_shared<const Model>(std::move(*model)));
        };
    }

protected:
    void present(const QHash<QString, Decoded> &models) override
    {
        if (m_apply && !appIds().isEmpty())
            m_apply(*static_cast<const Model *>(models.value(appIds().first()).get()));
    }

private:
    Apply m_apply;
};

// The same view of several apps; `apply` receives every app's model, keyed by app id.
template<class Model>
class MultiRemoteView final : public RemoteLoader
{
public:
    using Apply = std::function<void(const QHash<QString, Model> &)>;

    MultiRemoteView(MainStore &store, const QStringList &appIds, const QString &view, const ViewQuery &query,
                    QWidget *content, Apply apply, QWidget *parent = nullptr)
        : RemoteLoader(store, appIds, view, query, RemoteView<Model>::decoder(), content, parent)
        , m_apply(std::move(apply))
    {
    }

protected:
    void present(const QHash<QString, Decoded> &models) override
    {
        if (!m_apply)
            return;
        QHash<QString, Model> typed;
        for (auto it = models.cbegin(); it != models.cend(); ++it)
            typed.insert(it.key(), *static_cast<const Model *>(it.value().get()));
        m_apply(typed);
    }

private:
    Apply m_apply;
};

// Hands a value computed inside a loader's content up to the page around it: once when set first,
// then on every change (an equal value is not written again).
template<class T>
class ValueWriter final
{
public:
    explicit ValueWriter(std::function<void(const T &)> write) : m_write(std::move(write)) { }

    void setValue(const T &value)
    {
        if (m_value && *m_value == value)
            return;
        m_value = value;
        if (m_write)
            m_write(value);
    }

private:
    std::function<void(const T &)> m_write;
    std::optional<T> m_value;
};

} // namespace velmora
