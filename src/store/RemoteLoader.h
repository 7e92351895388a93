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
class QVBoxLayout;

namespace velmora {

class ErrorState;
class LoadingState;
class MainStore;
class ProgressLine;
class UpdateFailedRow;
class VelmoraFailure;

// Shows one server view for one or several apps: a cached copy of the current key at once (any age),
// then a reload unless every copy is fresh. What is on screen stays there until something replaces it:
// after a change of key the last page stays, under a thin progress line, until the new key's cached copy
// or answer arrives; an answer whose bytes equal, app by app, those on screen is not presented again.
// The loading state shows only while nothing has been shown yet, the error state (one sentence, "Try
// again") only when a load failed with nothing on screen; a failed reload keeps the page and says so in
// one line above it.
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
    // Content: the current key's page is on screen. Refreshing: an earlier key's page is, while the
    // current key loads (or failed to: errorText() then says why).
    enum class State { Loading, Error, Content, Refreshing };

    // What the loader asks for. Compared as values, so ids or query values that contain the view
    // key's separators still tell two requests apart.
    struct Request
    {
        QStringList appIds;
        QString view;
        ViewQuery query;
        friend bool operator==(const Request &, const Request &) = default;
    };
    // What identifies a load: the request and the store's generation. A new identity starts a new load.
    struct LoadIdentity
    {
        Request request;
        qint64 generation = 0;
        friend bool operator==(const LoadIdentity &, const LoadIdentity &) = default;
    };

    ~RemoteLoader() override;

    void setAppIds(const QStringList &appIds);
    void setView(const QString &view);
    void setQuery(const ViewQuery &query);
    void setRequest(const QStringList &appIds, const QString &view, const ViewQuery &query);

    const QStringList &appIds() const { return m_request.appIds; }
    QString currentKey() const { return keyOf(m_request); }
    LoadIdentity loadIdentity() const;
    // The key of the request whose page is on screen, if any.
    std::optional<QString> shownKey() const;
    // Why the last load failed, whether or not a page stayed on screen.
    std::optional<QString> errorText() const { return m_error; }
    State state() const;
    // Whether the latest load still waits on an answer, a decode or a combine. A refresh of the key on
    // screen reads as Content throughout; this tells when its answer has been dealt with.
    bool isLoading() const { return m_endedSerial != m_serial; }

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

    // Work on every app's models that needs no widget (a merge of several apps, a page's figures). Once
    // set, it runs on the store's pool after the decode and its result goes to presentCombined() in
    // place of present(): the main thread receives only the finished value. Called on a worker thread:
    // it must not touch the loader or the page.
    using Combiner = std::function<Decoded(const QHash<QString, Decoded> &models)>;
    void setCombiner(Combiner combiner) { m_combiner = std::move(combiner); }
    virtual void presentCombined(const Decoded &) { }

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct LoadToken
    {
        quint64 serial = 0;
        LoadIdentity identity;
    };
    // One app's model and the bytes it was decoded from.
    struct Loaded
    {
        Decoded model;
        QByteArray bytes;
    };
    using LoadedApps = QHash<QString, Loaded>;

    static QString keyOf(const Request &request);
    void requestChanged();
    void startLoad();
    // Shows the key's cached copies (those that decoded), then asks for what is missing or stale.
    void useCachedCopies(const LoadToken &token, const LoadedApps &cached);
    void loadPending(const LoadToken &token, const LoadedApps &working);
    void loadNext(LoadToken token, QStringList pending, LoadedApps working);
    void decoded(const LoadToken &token, const QString &appId, const QByteArray &bytes, QStringList pending,
                 LoadedApps working, const DecodeResult &model);
    // Puts every app's model on screen, unless the same bytes of the same key already are.
    void putOnScreen(const LoadToken &token, const LoadedApps &loaded);
    void presentLoaded(const LoadToken &token, const LoadedApps &loaded, const Decoded &combined);
    void failed(const LoadToken &token, const VelmoraFailure &error);
    bool isCurrent(const LoadToken &token) const;
    void updateState();
    void showProgressLine(bool shown);
    void showFailedRow(bool shown);

    QPointer<MainStore> m_store;
    Request m_request;
    Decoder m_decoder;
    Combiner m_combiner;
    quint64 m_combineSerial = 0; // the last combine started: an earlier one that ends later writes nothing

    LoadedApps m_shown;
    std::optional<Request> m_shownRequest;
    std::optional<QString> m_error;
    quint64 m_serial = 0;
    quint64 m_endedSerial = 0; // the last load that presented, found nothing to ask or failed
    std::optional<LoadIdentity> m_startedIdentity; // the last load started while on screen

    QVBoxLayout *m_column;
    QStackedLayout *m_stack;
    LoadingState *m_loading;
    ErrorState *m_errorState;
    QWidget *m_content;
    // Made when first needed: most loaders never refresh under another key nor fail with a page shown.
    ProgressLine *m_progressLine = nullptr;
    UpdateFailedRow *m_failedRow = nullptr;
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

// The same view of one or several apps, each app's answer decoded into Model, then all of them combined
// into one Combined value on the store's pool (a merge, the figures a page draws): `apply` receives it on
// the main thread, ready to draw.
template<class Model, class Combined>
class CombinedRemoteView final : public RemoteLoader
{
public:
    using Combine = std::function<Combined(const QHash<QString, Model> &models)>;
    using Apply = std::function<void(const Combined &)>;

    CombinedRemoteView(MainStore &store, const QStringList &appIds, const QString &view, const ViewQuery &query, QWidget *content,
                       Combine combine, Apply apply, QWidget *parent = nullptr)
        : RemoteLoader(store, appIds, view, query, RemoteView<Model>::decoder(), content, parent)
        , m_apply(std::move(apply))
    {
        setCombiner([combine = std::move(combine)](const QHash<QString, Decoded> &models) -> Decoded {
            QHash<QString, Model> typed;
            for (auto it = models.cbegin(); it != models.cend(); ++it)
                typed.insert(it.key(), *static_cast<const Model *>(it.value().get()));
            return std::make_shared<const Combined>(combine(typed));
        });
    }

protected:
    void present(const QHash<QString, Decoded> &) override { }
    void presentCombined(const Decoded &combined) override
    {
        if (m_apply)
            m_apply(*static_cast<const Combined *>(combined.get()));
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
