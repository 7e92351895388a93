/*
 * Stores, finds and deletes secrets in the desktop's Secret Service over D-Bus, each step going on
 * in the callback of the one before. lookup and store run inside withSession, which shares one
 * session between operations and runs an operation once more if the service lost it; clear moves
 * no secret and needs none. Messages go out through call(), and replies that may name a prompt
 * continue in prompt(). Callers waiting for a session, an unlock or a prompt are kept in lists,
 * which have to be emptied on success and failure alike, or those callers would never hear back.
 */
#include "platform/SecretService.h"

#include "platform/SecretServiceCipher.h"
#include "platform/SecretServicePrompt.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace velmora {

namespace {

const QString kSecretsService = QStringLiteral("org.freedesktop.secrets");
const QString kSecretsPath = QStringLiteral("/org/freedesktop/secrets");
const QString kSecretsServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kSecretsCollectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString kSecretsItemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString kSecretsPromptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
// D-Bus has no null object path, so "/" in a reply stands for no object, or for no prompt to show.
const QString kSecretsNoObject = QStringLiteral("/");
const QString kSecretsEncrypted = QStringLiteral("dh-ietf1024-sha256-aes128-cbc-pkcs7");
const QString kSecretsContentType = QStringLiteral("text/plain");

QDBusMessage secretsMethod(const QString &path, const QString &interface, const QString &name)
{
    return QDBusMessage::createMethodCall(kSecretsService, path, interface, name);
}

// Sorts a D-Bus error by its name into the codes callers act on; a name not matched here stays
// Failed. The name is kept in the result, because openSession and withSession decide by it and not
// by the code.
SecretServiceError secretsErrorOf(const QDBusMessage &reply)
{
    const QString name = reply.errorName();
    SecretServiceError error { SecretServiceError::Failed, reply.errorMessage(), name };
    if (error.message.isEmpty())
        error.message = name;
    // Either nobody owns the service's bus name or the bus itself is gone. Failures to start the
    // service are matched further down by their common prefix, as in "Spawn.ServiceNotFound".
    static const QStringList unreachable { QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
        QStringLiteral("org.freedesktop.DBus.Error.NoServer") };
    static const QStringList silent { QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
        QStringLiteral("org.freedesktop.DBus.Error.Timeout"), QStringLiteral("org.freedesktop.DBus.Error.TimedOut") };
    // A service that is silent gets the same code as one that is absent; only the message differs.
    if (silent.contains(name)) {
        error.code = SecretServiceError::Unavailable;
        error.message = QStringLiteral("The Secret Service didn't answer in time.");
    } else if (unreachable.contains(name) || name.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."))) {
        error.code = SecretServiceError::Unavailable;
    } else if (name == QLatin1String("org.freedesktop.Secret.Error.IsLocked")) {
        error.code = SecretServiceError::Locked;
    }
    return error;
}

// Told by name, because secretsErrorOf leaves this error under the general code Failed.
bool secretsSessionLost(const SecretServiceError &error)
{
    return error.name == QLatin1String("org.freedesktop.Secret.Error.NoSession");
}

} // namespace

// A D-Bus structure carries no field names, so the order is the format: session path, parameters,
// value, content type. The reading operator below must keep the same order.
QDBusArgument &operator<<(QDBusArgument &out, const SecretServiceValue &secret)
{
    out.beginStructure();
    out << secret.session << secret.parameters << secret.value << secret.contentType;
    out.endStructure();
    return out;
}

const QDBusArgument &operator>>(const QDBusArgument &in, SecretServiceValue &secret)
{
    in.beginStructure();
    in >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    in.endStructure();
    return in;
}

using SecretServiceValues = QMap<QDBusObjectPath, SecretServiceValue>;

// One negotiated transfer with the service. Operations hold it by shared pointer, so one already
// under way keeps its path and cipher when m_session is reset or replaced.
struct SecretService::Session
{
    QDBusObjectPath path;
    std::optional<SecretServiceCipher> cipher; // none: the "plain" transfer

    // Wraps a secret for the wire. The plain transfer sends the bytes as they are with empty
    // parameters; with a cipher the parameters field carries the IV.
    Expected<SecretServiceValue, SecretServiceError> seal(const QByteArray &secret) const
    {
        if (!cipher)
            return SecretServiceValue { path, {}, secret, kSecretsContentType };
        auto sealed = cipher->seal(secret);
        if (!sealed) {
            return Unexpected(SecretServiceError { SecretServiceError::Failed,
                QStringLiteral("The secret couldn't be encrypted for the Secret Service."), {} });
        }
        return SecretServiceValue { path, std::move(sealed->iv), std::move(sealed->data), kSecretsContentType };
    }

    // Gives nothing when the cipher cannot decrypt the value; the plain transfer returns the bytes
    // as received.
    std::optional<QByteArray> open(const SecretServiceValue &secret) const
    {
        if (!cipher)
            return secret.value;
        return cipher->open(secret.parameters, secret.value);
    }
};

// The timeout limits the wait for the reply to each method call. It is not handed to prompts,
// whose answer arrives later as a signal.
SecretService::SecretService(std::chrono::milliseconds callTimeout, QObject *parent)
    : QObject(parent), m_callTimeout(callTimeout)
{ }

SecretService::~SecretService() = default;

// The bus is reached with the first call, on the client's thread: made on the main thread at launch,
// the client costs that thread nothing more.
QDBusConnection SecretService::bus()
{
    // The types are registered once per process. Messages may be filled with them earlier, since
    // the arguments are marshalled only in asyncCall, which call() reaches after bus().
    static const bool registered = [] {
        qDBusRegisterMetaType<SecretAttributes>();
        qDBusRegisterMetaType<SecretServiceValue>();
        qDBusRegisterMetaType<SecretServiceValues>();
        return true;
    }();
    Q_UNUSED(registered);
    return QDBusConnection::sessionBus();
}

// Sends one message and hands the outcome to `then` or `fail`. Without a bus `fail` runs before
// call() returns, so callers must have their state (m_opening, m_unlocking, m_prompts) in place
// beforehand. The reply watcher is a child of the client, so neither callback runs for a reply
// that comes after the client is destroyed.
void SecretService::call(const QDBusMessage &message, std::function<void(const QDBusMessage &)> then, Fail fail)
{
    QDBusConnection connection = bus();
    if (!connection.isConnected()) {
        return fail(SecretServiceError { SecretServiceError::Unavailable,
            QStringLiteral("There is no D-Bus session bus to reach the Secret Service on."), {} });
    }
    if (!m_owner) {
        // Watched before the first call goes out, so that no prompt of this client's is shown unwatched.
        m_owner = new QDBusServiceWatcher(kSecretsService, connection, QDBusServiceWatcher::WatchForOwnerChange, this);
        // An empty old owner means the service has just appeared, which takes nothing away.
        // Otherwise it left or was replaced, and its sessions and prompts went with it.
        connect(m_owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &oldOwner, const QString &) {
                if (!oldOwner.isEmpty())
                    serviceLeft();
            });
    }
    auto *watcher = new QDBusPendingCallWatcher(connection.asyncCall(message, int(m_callTimeout.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [then = std::move(then), fail = std::move(fail)](QDBusPendingCallWatcher *done) {
            // Not deleted directly, because this runs inside the watcher's own signal.
            done->deleteLater();
            const QDBusMessage reply = done->reply();
            if (reply.type() == QDBusMessage::ErrorMessage)
                return fail(secretsErrorOf(reply));
            then(reply);
        });
}

// The first caller starts the opening; those who come meanwhile only join m_opening, whose entries
// mark that one is under way. Each path from here must therefore end in finishOpening(), or later
// callers would queue behind an opening that never ends.
void SecretService::openSession(std::function<void()> then, Fail fail)
{
    m_opening.emplace_back(std::move(then), std::move(fail));
    if (m_opening.size() > 1)
        return; // already asked

    auto session = std::make_shared<Session>();
    session->cipher = SecretServiceCipher::create();
    // Without a cipher the opening fails. The plain transfer is tried only when the service itself
    // refuses the encrypted one.
    if (!session->cipher) {
        return finishOpening(nullptr, SecretServiceError { SecretServiceError::Failed,
            QStringLiteral("The encryption library (libgcrypt) is older than the one this program was built with."), {} });
    }
    QDBusMessage open = secretsMethod(kSecretsPath, kSecretsServiceInterface, QStringLiteral("OpenSession"));
    open << kSecretsEncrypted << QVariant::fromValue(QDBusVariant(session->cipher->publicKey()));
    // Reads the reply to either attempt: output first, session path second. With a cipher the
    // output is the service's public key; after the fallback there is no cipher and the output is
    // ignored.
    const auto opened = [this, session](const QDBusMessage &reply) {
        const QVariantList out = reply.arguments();
        session->path = qdbus_cast<QDBusObjectPath>(out.value(1));
        if (session->cipher) {
            const QByteArray peer = qdbus_cast<QDBusVariant>(out.value(0)).variant().toByteArray();
            if (!session->cipher->agree(peer)) {
                return finishOpening(nullptr, SecretServiceError { SecretServiceError::Failed,
                    QStringLiteral("The Secret Service sent an unusable key for encrypting secrets."), {} });
            }
        }
        finishOpening(session, std::nullopt);
    };
    // Only NotSupported leads to a second OpenSession; a timeout or an absent service fails at
    // once. `opened` holds the same session object, so dropping its cipher also changes how the
    // second reply is read.
    call(open, opened, [this, session, opened](const SecretServiceError &error) {
        if (error.name != QLatin1String("org.freedesktop.DBus.Error.NotSupported"))
            return finishOpening(nullptr, error);
        // A service without the encrypted transfer; what it holds is no safer from this user either way.
        session->cipher.reset();
        QDBusMessage plain = secretsMethod(kSecretsPath, kSecretsServiceInterface, QStringLiteral("OpenSession"));
        plain << QStringLiteral("plain") << QVariant::fromValue(QDBusVariant(QString()));
        call(plain, opened, [this](const SecretServiceError &plainError) { finishOpening(nullptr, plainError); });
    });
}

// m_session is set before the callbacks run, because withSession's `run` reads it. The list is
// swapped out first, so a callback that opens a session again starts a new list instead of growing
// the one being walked.
void SecretService::finishOpening(std::shared_ptr<const Session> session, std::optional<SecretServiceError> error)
{
    if (session)
        m_session = std::move(session);
    for (auto &[then, fail] : std::exchange(m_opening, {})) {
        if (error)
            fail(*error);
        else
            then();
    }
}

// Runs `operation` with the current session, opening one if there is none. The Fail given to the
// operation catches the first loss of the session and runs the whole operation again, so an
// operation must be repeatable from its start. A second loss, or a different error, goes to the
// caller.
void SecretService::withSession(std::function<void(SessionPtr, Fail)> operation, Fail fail, bool retried)
{
    auto run = [this, operation, fail, retried] {
        SessionPtr session = m_session;
        operation(session, [this, operation, fail, retried, session](const SecretServiceError &error) {
            if (retried || !secretsSessionLost(error))
                return fail(error);
            // Another operation may have replaced the lost session by now. If this one ran with A
            // and B is current, B must stay, and the retry uses it.
            if (m_session == session)
                m_session.reset();
            withSession(operation, fail, true);
        });
    };
    if (m_session)
        return run();
    openSession(run, fail);
}

// Passes on both lists of the reply, unlocked first. Locked items can be found this way, but their
// secrets cannot be read until unlock() has run.
void SecretService::search(
    const SecretAttributes &attributes, std::function<void(Paths unlocked, Paths locked)> then, Fail fail)
{
    QDBusMessage search = secretsMethod(kSecretsPath, kSecretsServiceInterface, QStringLiteral("SearchItems"));
    search << QVariant::fromValue(attributes);
    call(search, [then = std::move(then)](const QDBusMessage &reply) {
        const QVariantList out = reply.arguments();
        then(qdbus_cast<Paths>(out.value(0)), qdbus_cast<Paths>(out.value(1)));
    }, std::move(fail));
}

// Shows the prompt at `path` and passes on its result. For "/" there is nothing to ask, and `then`
// runs at once with an invalid QVariant. Most callers ignore the result; defaultCollection reads
// the new collection's path from it.
void SecretService::prompt(const QDBusObjectPath &path, std::function<void(const QVariant &)> then, Fail fail)
{
    if (path.path() == kSecretsNoObject)
        return then(QVariant());
    auto *waiting = new SecretServicePrompt(bus(), kSecretsService, path.path(),
        [then, fail](bool dismissed, const QVariant &result) {
            if (dismissed) {
                return fail(SecretServiceError { SecretServiceError::Dismissed,
                    QStringLiteral("The keyring's prompt was dismissed."), {} });
            }
            then(result);
        },
        this);
    // Entries whose prompt object is gone are dropped here, so the list does not grow with every
    // prompt shown. The new entry is added before Prompt is sent, so that serviceLeft() can reach
    // it from then on.
    std::erase_if(m_prompts, [](const auto &open) { return !open.first; });
    m_prompts.emplace_back(waiting, fail);
    QDBusMessage show = secretsMethod(path.path(), kSecretsPromptInterface, QStringLiteral("Prompt"));
    show << QString(); // no parent window: the application's windows are not the desktop's to know
    call(show, [](const QDBusMessage &) { /* the answer comes with Completed */ },
        [waiting = QPointer(waiting), fail](const SecretServiceError &error) {
            // By the time this error arrives the prompt may already be over. `fail` runs only if
            // the object still exists and cancel() returns true, which keeps the caller from being
            // answered twice.
            if (waiting && waiting->cancel())
                fail(error);
        });
}

void SecretService::serviceLeft()
{
    // Calls still out get their error from the bus; a prompt's answer is a signal, which never comes now.
    m_session.reset();
    const SecretServiceError gone { SecretServiceError::Unavailable,
        QStringLiteral("The Secret Service left the bus before its prompt was answered."), {} };
    // Swapped out before the loop, since a `fail` may start work that adds new prompts to the
    // list.
    for (auto &[waiting, fail] : std::exchange(m_prompts, {})) {
        if (waiting && waiting->cancel())
            fail(gone);
    }
}

// The callers held back while one unlock is under way, each with a retry and a failure callback.
struct SecretService::Unlocking
{
    // Run again once the prompt unlocked: their objects may be those it unlocked, or others.
    std::vector<std::pair<std::function<void()>, Fail>> waiting;
};

// One unlock runs at a time, marked by m_unlocking being set. A later call waits and then asks
// again from the start: for objects the first one unlocked, the service has nothing left to ask;
// for others, their own prompt follows.
void SecretService::unlock(const Paths &objects, std::function<void()> then, Fail fail)
{
    if (objects.isEmpty())
        return then();
    if (m_unlocking) {
        m_unlocking->waiting.emplace_back(
            [this, objects, then, fail] { unlock(objects, then, fail); }, fail);
        return;
    }
    m_unlocking = std::make_shared<Unlocking>();
    const auto failed = [this, fail](const SecretServiceError &error) {
        fail(error);
        finishUnlocking(error);
    };
    QDBusMessage unlock = secretsMethod(kSecretsPath, kSecretsServiceInterface, QStringLiteral("Unlock"));
    unlock << QVariant::fromValue(objects);
    // The second value of the reply is the prompt for objects that could not be unlocked without
    // asking, or "/" when there are none.
    call(unlock, [this, then, failed](const QDBusMessage &reply) {
        prompt(qdbus_cast<QDBusObjectPath>(reply.arguments().value(1)), [this, then](const QVariant &) {
            // m_unlocking is still set while `then` runs, so an unlock() that it starts directly
            // joins the queue and is retried by finishUnlocking().
            then();
            finishUnlocking(std::nullopt);
        }, failed);
    }, failed);
}

// Clears m_unlocking before the retries, because unlock() would otherwise just queue them again.
// With three callers waiting, the first retry starts a new unlock and the other two queue behind
// it; on an error all three fail.
void SecretService::finishUnlocking(const std::optional<SecretServiceError> &error)
{
    const std::shared_ptr<Unlocking> done = std::exchange(m_unlocking, nullptr);
    if (!done)
        return;
    for (auto &[retry, fail] : done->waiting) {
        if (error)
            fail(*error);
        else
            retry();
    }
}

// Gives the collection behind the "default" alias, or makes one. CreateCollection answers either
// with the new collection, or with "/" and a prompt whose result is the collection's path.
void SecretService::defaultCollection(std::function<void(const QDBusObjectPath &)> then, Fail fail)
{
    QDBusMessage read = secretsMethod(kSecretsPath, kSecretsServiceInterface, QStringLiteral("ReadAlias"));
    read << QStringLiteral("default");
    call(read, [this, then, fail](const QDBusMessage &reply) {
        const auto collection = qdbus_cast<QDBusObjectPath>(reply.arguments().value(0));
        if (collection.path() != kSecretsNoObject)
            return then(collection);
        // No default collection yet: made as the reference client makes it, which asks for its password.
        QDBusMessage create = secretsMethod(kSecretsPath, kSecretsServiceInterface, QStringLiteral("CreateCollection"));
        create << QVariantMap { { QStringLiteral("org.freedesktop.Secret.Collection.Label"),
                                  QStringLiteral("Default keyring") } }
               << QStringLiteral("default");
        call(create, [this, then, fail](const QDBusMessage &created) {
            const QVariantList out = created.arguments();
            const auto made = qdbus_cast<QDBusObjectPath>(out.value(0));
            if (made.path() != kSecretsNoObject)
                return then(made);
            prompt(qdbus_cast<QDBusObjectPath>(out.value(1)), [then, fail](const QVariant &result) {
                const auto prompted = qdbus_cast<QDBusObjectPath>(result);
                // A result that holds no object path casts to an empty one. That also covers a
                // reply with "/" for both collection and prompt, where prompt() passes on an
                // invalid QVariant.
                if (prompted.path().isEmpty() || prompted.path() == kSecretsNoObject) {
                    return fail(SecretServiceError { SecretServiceError::Failed,
                        QStringLiteral("The Secret Service made no keyring to keep the secret in."), {} });
                }
                then(prompted);
            }, fail);
        }, fail);
    }, fail);
}

// Asks for all items in one call but passes on a single secret, the first in the order of `items`
// that the reply holds. With items a and b and only b in the reply, b is used. If a is there but
// cannot be decrypted, the call fails without trying b.
void SecretService::getSecret(SessionPtr session, const Paths &items, std::function<void(QByteArray)> then, Fail fail)
{
    QDBusMessage get = secretsMethod(kSecretsPath, kSecretsServiceInterface, QStringLiteral("GetSecrets"));
    get << QVariant::fromValue(items) << QVariant::fromValue(session->path);
    call(get, [session, items, then, fail](const QDBusMessage &reply) {
        const auto secrets = qdbus_cast<SecretServiceValues>(reply.arguments().value(0));
        for (const QDBusObjectPath &item : items) {
            const auto found = secrets.constFind(item);
            if (found == secrets.cend())
                continue;
            if (std::optional<QByteArray> secret = session->open(*found))
                return then(std::move(*secret));
            return fail(SecretServiceError { SecretServiceError::Failed,
                QStringLiteral("The Secret Service sent a secret that couldn't be decrypted."), {} });
        }
        // The service leaves out what it keeps locked.
        fail(SecretServiceError { SecretServiceError::Locked, QStringLiteral("The keyring stayed locked."), {} });
    }, fail);
}

// Writes the same secret to each item in turn: every reply calls setSecrets again with one item
// fewer, until the list is empty and `then` runs. A failure ends the chain, with the items before
// it already changed.
void SecretService::setSecrets(SessionPtr session, Paths items, const QByteArray &secret, std::function<void()> then, Fail fail)
{
    if (items.isEmpty())
        return then();
    const auto sealed = session->seal(secret);
    if (!sealed)
        return fail(sealed.error());
    const QDBusObjectPath item = items.takeFirst();
    QDBusMessage set = secretsMethod(item.path(), kSecretsItemInterface, QStringLiteral("SetSecret"));
    set << QVariant::fromValue(*sealed);
    call(set, [this, session, items, secret, then, fail](const QDBusMessage &) {
        setSecrets(session, items, secret, then, fail);
    }, fail);
}

void SecretService::createItem(SessionPtr session, const QDBusObjectPath &collection, const QString &label,
    const SecretAttributes &attributes, const QByteArray &secret, std::function<void()> then, Fail fail)
{
    const auto sealed = session->seal(secret);
    if (!sealed)
        return fail(sealed.error());
    QDBusMessage create = secretsMethod(collection.path(), kSecretsCollectionInterface, QStringLiteral("CreateItem"));
    // The final `true` asks the service to replace an item with the same attributes instead of
    // adding another.
    create << QVariantMap { { QStringLiteral("org.freedesktop.Secret.Item.Label"), label },
        { QStringLiteral("org.freedesktop.Secret.Item.Attributes"), QVariant::fromValue(attributes) } }
           << QVariant::fromValue(*sealed) << true;
    // The reply holds the item's path and then a prompt; the item counts as stored only once that
    // prompt, if there is one, is done.
    call(create, [this, then, fail](const QDBusMessage &reply) {
        prompt(qdbus_cast<QDBusObjectPath>(reply.arguments().value(1)), [then](const QVariant &) { then(); }, fail);
    }, fail);
}

// Goes one item at a time, because each Delete may answer with a prompt of its own. The next is
// sent only when that prompt is done; dismissing it fails the chain and leaves the remaining items
// in place.
void SecretService::deleteItems(Paths items, std::function<void()> then, Fail fail)
{
    if (items.isEmpty())
        return then();
    const QDBusObjectPath item = items.takeFirst();
    call(secretsMethod(item.path(), kSecretsItemInterface, QStringLiteral("Delete")),
        [this, items, then, fail](const QDBusMessage &reply) {
            prompt(qdbus_cast<QDBusObjectPath>(reply.arguments().value(0)),
                [this, items, then, fail](const QVariant &) { deleteItems(items, then, fail); }, fail);
        },
        fail);
}

// No match is a success with an empty optional, distinct from an error. An unlocked match is used
// even when locked ones exist, so the user is asked to unlock only when nothing else matches.
void SecretService::lookup(const SecretAttributes &attributes, std::function<void(Found)> done)
{
    withSession(
        [this, attributes, done](SessionPtr session, Fail fail) {
            search(attributes, [this, session, done, fail](const Paths &unlocked, const Paths &locked) {
                const auto found = [done](QByteArray secret) { done(std::optional<QByteArray>(std::move(secret))); };
                if (!unlocked.isEmpty())
                    return getSecret(session, unlocked, found, fail);
                if (locked.isEmpty())
                    return done(std::optional<QByteArray>());
                unlock(locked, [this, session, locked, found, fail] { getSecret(session, locked, found, fail); }, fail);
            }, fail);
        },
        [done](const SecretServiceError &error) { done(Unexpected(error)); });
}

// Updates every item that matches, locked ones included, and creates an item in the default
// collection only when none does.
void SecretService::store(const QString &label, const SecretAttributes &attributes, const QByteArray &secret,
    std::function<void(Changed)> done)
{
    withSession(
        [this, label, attributes, secret, done](SessionPtr session, Fail fail) {
            const auto stored = [done] { done(Done {}); };
            // The schema names how an item was made, not which secret it holds: finding one goes
            // without it, as the reference client's lookups do.
            SecretAttributes match = attributes;
            match.remove(QStringLiteral("xdg:schema"));
            search(match, [=, this](const Paths &unlocked, const Paths &locked) {
                if (!unlocked.isEmpty() || !locked.isEmpty()) {
                    // With nothing locked, unlock() goes straight on to the writing.
                    return unlock(locked, [=, this] { setSecrets(session, unlocked + locked, secret, stored, fail); },
                        fail);
                }
                // The new item gets the full `attributes`, with the schema that was left out of
                // `match`.
                defaultCollection([=, this](const QDBusObjectPath &collection) {
                    // The collection can be locked even though the search found nothing, so it is
                    // unlocked before an item is created in it.
                    unlock({ collection }, [=, this] {
                        createItem(session, collection, label, attributes, secret, stored, fail);
                    }, fail);
                }, fail);
            }, fail);
        },
        [done](const SecretServiceError &error) { done(Unexpected(error)); });
}

// Deletes every match, unlocking the locked ones first. With no match, unlock() and deleteItems()
// both pass straight through on their empty lists, and the answer is still Done.
void SecretService::clear(const SecretAttributes &attributes, std::function<void(Changed)> done)
{
    const Fail fail = [done](const SecretServiceError &error) { done(Unexpected(error)); };
    search(attributes, [this, done, fail](const Paths &unlocked, const Paths &locked) {
        unlock(locked, [this, unlocked, locked, done, fail] {
            deleteItems(unlocked + locked, [done] { done(Done {}); }, fail);
        }, fail);
    }, fail);
}

} // namespace velmora

