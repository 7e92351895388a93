/*
 * Plays a Secret Service over D-Bus from memory, with public fields that script its behaviour.
 * handleMessage() records a call, picks a handler by object path (service, collection, item or
 * prompt) and passes the reply to answer(), which sends it at once or holds it for reversed
 * delivery. Secrets travel within a session: the client calls OpenSession first and names the
 * session's path later, so that sessionOf() can find the cipher agreed there. A client unlocks or
 * creates the collection through a prompt, and the state changes only when that prompt is called.
 */
#include "support/FakeSecretService.h"

#include "platform/SecretServiceCipher.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace velmora::test {

namespace {

const QString kFakeSecretsRoot = QStringLiteral("/org/freedesktop/secrets");
const QString kFakeNoObject = QStringLiteral("/");
const QString kFakeEncrypted = QStringLiteral("dh-ietf1024-sha256-aes128-cbc-pkcs7");

using FakePaths = QList<QDBusObjectPath>;
using FakeValues = QMap<QDBusObjectPath, SecretServiceValue>;

// A subset match: the item may carry more attributes than are wanted, so an empty `wanted` matches
// any item. The contains() check keeps a missing key from passing for one stored with an empty
// value.
bool hasAttributes(const SecretAttributes &attributes, const SecretAttributes &wanted)
{
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        if (!attributes.contains(it.key()) || attributes.value(it.key()) != it.value())
            return false;
    }
    return true;
}

} // namespace

// The header's session map can hold this type while it is incomplete, because shared_ptr takes its
// deleter where the session is made, in openSession().
struct FakeSecretService::Session
{
    std::optional<SecretServiceCipher> cipher; // none: the plain transfer
};

// The connection name is built from the object's address, so two services alive at once in a
// process get separate connections.
FakeSecretService::FakeSecretService(const QString &busAddress, QObject *parent)
    : QDBusVirtualObject(parent),
      m_bus(QDBusConnection::connectToBus(busAddress, QStringLiteral("fake-secrets-%1").arg(quintptr(this))))
{
    // QtDBus must know these types before a message that carries them is packed or unpacked.
    qDBusRegisterMetaType<SecretAttributes>();
    qDBusRegisterMetaType<SecretServiceValue>();
    qDBusRegisterMetaType<FakeValues>();
    if (!m_bus.isConnected())
        return;
    // SubPath brings calls for paths below the root here as well, so items and prompts need no
    // registration of their own. The name is taken last, and only if the object went in.
    m_answering = m_bus.registerVirtualObject(kFakeSecretsRoot, this, QDBusConnection::SubPath)
        && m_bus.registerService(QStringLiteral("org.freedesktop.secrets"));
}

bool FakeSecretService::comeBack()
{
    // Leaving gave up only the name while the object stayed registered, so taking the name is
    // enough. The items are still there. When the name is already held, nothing is registered
    // again.
    m_answering = m_answering || m_bus.registerService(QStringLiteral("org.freedesktop.secrets"));
    return m_answering;
}

FakeSecretService::~FakeSecretService()
{
    const QString name = m_bus.name();
    m_bus.unregisterService(QStringLiteral("org.freedesktop.secrets"));
    m_bus.unregisterObject(kFakeSecretsRoot, QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(name);
}

QString FakeSecretService::collectionPath()
{
    return kFakeSecretsRoot + QStringLiteral("/collection/login");
}

// Items, sessions and prompts draw on one counter, so the path of a deleted item is not handed out
// again. On a new service the first item ends in /collection/login/1; if a session is opened next
// it gets number 2. Existing items are not searched, so adding the same attributes twice leaves
// two items.
QString FakeSecretService::addItem(const SecretAttributes &attributes, const QByteArray &secret, const QString &label)
{
    const QString path = collectionPath() + QStringLiteral("/%1").arg(m_nextObject++);
    items[path] = Item { attributes, secret, label };
    return path;
}

std::optional<QByteArray> FakeSecretService::secretOf(const SecretAttributes &attributes) const
{
    // The map runs in string order of the paths, and the first match is returned: of two matching
    // items numbered 9 and 10, the one ending in /10 comes first.
    for (const auto &[path, item] : items) {
        if (hasAttributes(item.attributes, attributes))
            return item.secret;
    }
    return std::nullopt;
}

QString FakeSecretService::introspect(const QString &) const
{
    return {};
}

bool FakeSecretService::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    // Recorded ahead of the silent check, so a test can see calls that got no answer. Returning
    // true for those tells QtDBus the message was handled; on false it would send an error reply
    // itself, and the client would not be left waiting.
    calls.append(message.member());
    if (silent)
        return true;
    const QString path = message.path();
    QDBusMessage reply;
    // Items and prompts are reachable only while they are in their maps, so a deleted item or a
    // prompt already used gets UnknownObject.
    if (path == kFakeSecretsRoot)
        reply = serviceCall(message);
    else if (path == collectionPath())
        reply = collectionCall(message);
    else if (items.count(path))
        reply = itemCall(message, path);
    else if (m_prompts.count(path))
        reply = promptCall(message, path);
    else
        reply = message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), path);
    return answer(reply, connection);
}

bool FakeSecretService::answer(const QDBusMessage &reply, const QDBusConnection &connection)
{
    if (!outOfOrder)
        return connection.send(reply);
    // Only the first reply held queues the flush, which takes whatever has gathered when the event
    // loop reaches it. Replies A, B and C held in one turn leave as C, B, A; a single reply is
    // merely late. The exchange empties m_held, so the next reply queues a flush of its own.
    m_held.push_back(reply);
    if (m_held.size() == 1) {
        QMetaObject::invokeMethod(this, [this, connection]() mutable {
            const std::vector<QDBusMessage> held = std::exchange(m_held, {});
            for (auto it = held.rbegin(); it != held.rend(); ++it)
                connection.send(*it);
        }, Qt::QueuedConnection);
    }
    return true;
}

FakeSecretService::Session *FakeSecretService::sessionOf(const QDBusObjectPath &path)
{
    // Each lookup uses up one of forgetSessions and drops all sessions, not just the one asked
    // for. With the count at 1 and two sessions open, the next call naming either fails, and the
    // other is gone as well.
    if (forgetSessions > 0) {
        --forgetSessions;
        m_sessions.clear(); // as a restarted service would
    }
    const auto found = m_sessions.find(path.path());
    // The map keeps ownership; the pointer is good only until the sessions are next cleared.
    return found == m_sessions.end() ? nullptr : found->second.get();
}

// Gives back the plain bytes of a secret the client sent: unchanged in a plain session, decrypted
// with the value's parameters in an encrypted one. The callers turn nullopt into a NoSession
// error.
std::optional<QByteArray> FakeSecretService::openSecret(const SecretServiceValue &value)
{
    Session *session = sessionOf(value.session);
    if (!session)
        return std::nullopt;
    if (!session->cipher)
        return value.value;
    return session->cipher->open(value.parameters, value.value);
}

QDBusMessage FakeSecretService::openSession(const QDBusMessage &message)
{
    const QString algorithm = message.arguments().value(0).toString();
    const QVariant input = qdbus_cast<QDBusVariant>(message.arguments().value(1)).variant();
    auto session = std::make_shared<Session>();
    QVariant output = QString();
    // For the encrypted algorithm the input is the client's public key and the output is the
    // service's; for plain the output is an empty string. When encryption is not offered, the
    // encrypted name falls to the next branch and gets NotSupported.
    if (algorithm == kFakeEncrypted && offersEncryption) {
        session->cipher = SecretServiceCipher::create();
        if (!session->cipher || !session->cipher->agree(input.toByteArray()))
            return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), QStringLiteral("bad key"));
        output = session->cipher->publicKey();
    } else if (algorithm != QLatin1String("plain")) {
        return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"), algorithm);
    }
    const QString path = kFakeSecretsRoot + QStringLiteral("/session/%1").arg(m_nextObject++);
    // Stored only once the key agreement has succeeded, so a refused OpenSession leaves no session
    // behind and uses no number.
    m_sessions[path] = std::move(session);
    return message.createReply({ QVariant::fromValue(QDBusVariant(output)), QVariant::fromValue(QDBusObjectPath(path)) });
}

// Only notes what the prompt is for. Nothing is unlocked or created until the client calls this
// path and promptCall() looks the kind up.
QString FakeSecretService::newPrompt(PromptKind kind)
{
    const QString path = kFakeSecretsRoot + QStringLiteral("/prompt/%1").arg(m_nextObject++);
    m_prompts[path] = kind;
    return path;
}

QDBusMessage FakeSecretService::serviceCall(const QDBusMessage &message)
{
    const QString method = message.member();
    const QVariantList in = message.arguments();
    const QVariant none = QVariant::fromValue(QDBusObjectPath(kFakeNoObject));
    if (method == QLatin1String("OpenSession"))
        return openSession(message);
    if (method == QLatin1String("SearchItems")) {
        const auto wanted = qdbus_cast<SecretAttributes>(in.value(0));
        FakePaths unlocked;
        FakePaths lockedItems;
        // One flag covers the whole collection, so the matches all land in the same list and the
        // other stays empty.
        for (const auto &[path, item] : items) {
            if (hasAttributes(item.attributes, wanted))
                (locked ? lockedItems : unlocked).append(QDBusObjectPath(path));
        }
        return message.createReply({ QVariant::fromValue(unlocked), QVariant::fromValue(lockedItems) });
    }
    // An unlocked collection hands the objects straight back with no prompt. A locked one returns
    // an empty list, with a prompt path or, when unlockPrompts is false, with "/". `locked` itself
    // does not change here.
    if (method == QLatin1String("Unlock")) {
        const auto objects = qdbus_cast<FakePaths>(in.value(0));
        if (!locked)
            return message.createReply({ QVariant::fromValue(objects), none });
        if (!unlockPrompts)
            return message.createReply({ QVariant::fromValue(FakePaths()), none });
        return message.createReply(
            { QVariant::fromValue(FakePaths()), QVariant::fromValue(QDBusObjectPath(newPrompt(PromptKind::Unlock))) });
    }
    if (method == QLatin1String("Lock")) {
        locked = true;
        return message.createReply({ in.value(0), none });
    }
    if (method == QLatin1String("GetSecrets")) {
        const auto wanted = qdbus_cast<FakePaths>(in.value(0));
        const auto sessionPath = qdbus_cast<QDBusObjectPath>(in.value(1));
        // Looked up once, before the items, so a GetSecrets call uses up at most one of
        // forgetSessions however many items it names.
        Session *session = sessionOf(sessionPath);
        if (!session)
            return message.createErrorReply(QStringLiteral("org.freedesktop.Secret.Error.NoSession"), sessionPath.path());
        FakeValues values;
        for (const QDBusObjectPath &path : wanted) {
            // Unknown or locked items are left out and the call still succeeds: asking for three
            // paths of which one was deleted returns two entries.
            const auto found = items.find(path.path());
            if (found == items.end() || locked)
                continue;
            SecretServiceValue value { sessionPath, {}, found->second.secret, QStringLiteral("text/plain") };
            if (session->cipher) {
                // Each secret is sealed separately, so its own IV has to travel with it in the
                // parameters. In a plain session the parameters stay empty.
                auto sealed = session->cipher->seal(found->second.secret);
                value.parameters = sealed->iv;
                value.value = sealed->data;
            }
            values.insert(path, value);
        }
        return message.createReply({ QVariant::fromValue(values) });
    }
    if (method == QLatin1String("ReadAlias")) {
        const bool known = in.value(0).toString() == QLatin1String("default") && hasDefaultCollection;
        return message.createReply({ QVariant::fromValue(QDBusObjectPath(known ? collectionPath() : kFakeNoObject)) });
    }
    // The requested properties and alias are not read: the collection is the one at
    // collectionPath(), and it appears when the prompt is accepted.
    if (method == QLatin1String("CreateCollection")) {
        return message.createReply(
            { none, QVariant::fromValue(QDBusObjectPath(newPrompt(PromptKind::CreateCollection))) });
    }
    return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), method);
}

QDBusMessage FakeSecretService::collectionCall(const QDBusMessage &message)
{
    if (message.member() != QLatin1String("CreateItem"))
        return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), message.member());
    // Checked before the secret is opened, so a refusal here uses up none of forgetSessions.
    if (locked || !hasDefaultCollection)
        return message.createErrorReply(QStringLiteral("org.freedesktop.Secret.Error.IsLocked"), collectionPath());
    const QVariantList in = message.arguments();
    const auto properties = qdbus_cast<QVariantMap>(in.value(0));
    const auto value = qdbus_cast<SecretServiceValue>(in.value(1));
    const std::optional<QByteArray> secret = openSecret(value);
    if (!secret)
        return message.createErrorReply(QStringLiteral("org.freedesktop.Secret.Error.NoSession"), value.session.path());
    // The attributes are a dictionary nested in the properties, which QtDBus delivers still
    // packed, hence the qdbus_cast; the label arrives as an ordinary string.
    const auto attributes = qdbus_cast<SecretAttributes>(properties.value(QStringLiteral("org.freedesktop.Secret.Item.Attributes")));
    const QString label = properties.value(QStringLiteral("org.freedesktop.Secret.Item.Label")).toString();
    const QString path = addItem(attributes, *secret, label);
    return message.createReply({ QVariant::fromValue(QDBusObjectPath(path)), QVariant::fromValue(QDBusObjectPath(kFakeNoObject)) });
}

QDBusMessage FakeSecretService::itemCall(const QDBusMessage &message, const QString &item)
{
    if (locked)
        return message.createErrorReply(QStringLiteral("org.freedesktop.Secret.Error.IsLocked"), item);
    if (message.member() == QLatin1String("SetSecret")) {
        const auto value = qdbus_cast<SecretServiceValue>(message.arguments().value(0));
        const std::optional<QByteArray> secret = openSecret(value);
        if (!secret)
            return message.createErrorReply(QStringLiteral("org.freedesktop.Secret.Error.NoSession"), value.session.path());
        // handleMessage() has already found this path in the map, so operator[] changes an
        // existing item; its attributes and label stay as they were.
        items[item].secret = *secret;
        return message.createReply();
    }
    if (message.member() == QLatin1String("Delete")) {
        items.erase(item);
        return message.createReply({ QVariant::fromValue(QDBusObjectPath(kFakeNoObject)) });
    }
    return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), message.member());
}

QDBusMessage FakeSecretService::promptCall(const QDBusMessage &message, const QString &prompt)
{
    const PromptKind kind = m_prompts.at(prompt);
    // A prompt serves one call: it is gone before the outcome is worked out.
    m_prompts.erase(prompt);
    ++prompts;
    if (promptAnswer == PromptAnswer::Leave) {
        // After the reply, as a service's prompt goes away once it is on screen.
        QMetaObject::invokeMethod(this, [this] {
            m_bus.unregisterService(QStringLiteral("org.freedesktop.secrets"));
            m_answering = false;
            m_sessions.clear();
        }, Qt::QueuedConnection);
        return message.createReply();
    }
    const bool dismissed = promptAnswer == PromptAnswer::Dismiss;
    QVariant result = QString();
    // The state changes before Completed is sent, so a client that reacts to the signal finds the
    // collection already unlocked or created. A dismissed prompt changes nothing, and its
    // Completed carries an empty string.
    if (!dismissed && kind == PromptKind::Unlock) {
        locked = false;
        result = QVariant::fromValue(FakePaths { QDBusObjectPath(collectionPath()) });
    } else if (!dismissed) {
        hasDefaultCollection = true;
        result = QVariant::fromValue(QDBusObjectPath(collectionPath()));
    }
    // After the reply, as a service's prompt answers once the user has acted; out of order, before it.
    QDBusMessage completed = QDBusMessage::createSignal(prompt, QStringLiteral("org.freedesktop.Secret.Prompt"),
        QStringLiteral("Completed"));
    completed << dismissed << QVariant::fromValue(QDBusVariant(result));
    // Sending directly is enough to come first here, because answer() holds the reply to Prompt
    // until a later turn of the event loop.
    if (outOfOrder)
        m_bus.send(completed);
    else
        QMetaObject::invokeMethod(this, [bus = m_bus, completed]() mutable { bus.send(completed); }, Qt::QueuedConnection);
    return message.createReply();
}

} // namespace velmora::test
