#include "app/AppState.h"

#include "app/AppStateRuns.h"
#include "app/AppStateWorkers.h"
#include "app/LaunchAtLogin.h"
#include "platform/Loopback.h"
#include "platform/Settings.h"
#include "appstoreconnect/SecretStore.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "service/DayStrings.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <chrono>

namespace velmora {

AppState::AppState(Config config, QObject *parent) : QObject(parent), m_config(std::move(config))
{
    if (!m_config.syncWork)
        m_config.syncWork = defaultSyncWork();
    if (!m_config.checkWork)
        m_config.checkWork = defaultCheckWork();
    if (!m_config.checkKey)
        m_config.checkKey = [](AppleClient &client, const std::optional<QString> &vendor, const QList<qint64> &ids,
                                const QString &today, std::stop_token stop) { return checkKey(client, vendor, ids, today, stop); };
    if (!m_config.ensureAnalytics)
        m_config.ensureAnalytics = [](AppleClient &client, const QList<qint64> &ids, std::stop_token stop) {
            return ensureAnalyticsRequests(client, ids, stop);
        };
    m_baseURL = loadBaseURL(m_config.settings);
    m_showDeveloper = m_config.settings.boolean(SettingKey::showDeveloper);
    if (m_config.loadSecretsLater) {
        // The reads arrive on the store's thread; the state takes them in on its own.
        const QPointer<AppState> self(this);
        m_pendingSecrets = startSecretReads([self] {
            if (QCoreApplication *application = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(application, [self] {
                    if (self)
                        self->secretReadArrived();
                }, Qt::QueuedConnection);
            }
        });
        reloadSettings();
    } else {
        reload();
    }
}

AppState::~AppState()
{
    if (m_syncRun)
        m_syncRun->stop.request_stop();
    if (m_checkRun)
        m_checkRun->stop.request_stop();
    if (m_keyJob)
        m_keyJob->stop.request_stop();
    m_workers.clear(); // joins
}

void AppState::reapWorker(quint64 id)
{
    m_workers.erase(id);
}

void AppState::setShowDeveloper(bool show)
{
    assign(m_showDeveloper, show, &AppState::showDeveloperChanged);
}

std::optional<QString> AppState::readSecret(SecretKey key) const
{
    auto value = m_config.secrets.read(key);
    if (!value)
        return std::nullopt; // an unreadable secret counts as absent
    return *value;
}

QString AppState::todayInLosAngeles() const
{
    return formatDay(m_config.clock.now(), losAngelesTimeZone());
}

void AppState::reload()
{
    m_pendingSecrets.reset(); // read again below, after whatever changed them
    takeSecrets(startSecretReads({}));
    reloadSettings();
    runAfterSecrets();
}

void AppState::loadSecrets()
{
    if (m_pendingSecrets) {
        SecretReads reads = std::move(*m_pendingSecrets);
        m_pendingSecrets.reset();
        takeSecrets(std::move(reads));
    }
    runAfterSecrets();
}

void AppState::whenSecretsLoaded(std::function<void()> then)
{
    m_afterSecrets.push_back(std::move(then));
    if (!m_pendingSecrets || m_pendingSecrets->arrived())
        loadSecrets();
}

void AppState::secretReadArrived()
{
    // Reads a reload dropped, or ones already taken in, leave nothing pending: their arrivals change nothing.
    if (m_pendingSecrets && m_pendingSecrets->arrived())
        loadSecrets();
}

void AppState::runAfterSecrets()
{
    // A step may ask for more (or take the secrets in again): each runs once, in order.
    while (!m_afterSecrets.empty()) {
        std::function<void()> then = std::move(m_afterSecrets.front());
        m_afterSecrets.erase(m_afterSecrets.begin());
        then();
    }
}

bool AppState::SecretReads::arrived() const
{
    const auto in = [](const std::future<SecretRead> &read) {
        return read.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    return in(token) && in(keyId) && in(privateKey) && in(vendorNumber);
}

AppState::SecretReads AppState::startSecretReads(const std::function<void()> &arrived) const
{
    const auto read = [this, &arrived](SecretKey key) { return m_config.secrets.readLater(key, arrived); };
    return SecretReads { read(SecretKey::Token), read(SecretKey::KeyId), read(SecretKey::PrivateKey),
        read(SecretKey::VendorNumber) };
}

void AppState::takeSecrets(SecretReads reads)
{
    // An unreadable secret counts as absent.
    const auto value = [](std::future<SecretRead> &read) { return read.get().valueOr(std::nullopt); };
    assign(m_token, value(reads.token), &AppState::tokenChanged);
    assign(m_signedIn, m_token.has_value(), &AppState::signedInChanged);
    const std::optional<QString> keyId = value(reads.keyId);
    const std::optional<QString> privateKey = value(reads.privateKey);
    assign(m_hasKey, keyId.has_value() && privateKey.has_value(), &AppState::hasKeyChanged);
    assign(m_keyIdSuffix, keyId ? std::optional<QString>(keyId->right(4)) : std::nullopt, &AppState::keyIdSuffixChanged);
    assign(m_vendorNumber, value(reads.vendorNumber), &AppState::vendorNumberChanged);
}

void AppState::reloadSettings()
{
    assign(m_email, m_config.settings.string(SettingKey::accountEmail), &AppState::emailChanged);
    if (m_config.settings.contains(SettingKey::lastAccess)) {
        std::optional<KeyAccess> decoded;
        if (const std::optional<QByteArray> data = m_config.settings.data(SettingKey::lastAccess)) {
            if (auto access = decodeJson<KeyAccess>(*data))
                decoded = *access;
        }
        assign(m_access, decoded, &AppState::accessChanged);
    }
    assign(m_appNames, m_config.settings.stringList(SettingKey::appNames), &AppState::appNamesChanged);
    assign(m_problems, m_config.settings.stringList(SettingKey::lastProblems), &AppState::problemsChanged);
    assign(m_lastSyncAt, m_config.settings.date(SettingKey::lastSuccessfulSync), &AppState::lastSyncAtChanged);
}

bool AppState::isUsableServiceAddress(const QUrl &url)
{
    // Plain http only reaches the local development service: a token never crosses a network in the clear.
    return isSecureOrLoopback(url);
}

QUrl AppState::loadBaseURL(const Settings &settings)
{
    if (const std::optional<QString> stored = settings.string(SettingKey::baseURL)) {
        const QUrl url(*stored, QUrl::StrictMode);
        if (isUsableServiceAddress(url))
            return url;
    }
    return VelmoraAPI::defaultBaseUrl();
}

void AppState::recordAccess(const KeyAccess &access, const QStringList &problems,
                            const QList<std::pair<qint64, QString>> &apps)
{
    QStringList names;
    QVariantList ids;
    for (const auto &[id, name] : apps) {
        names.append(name);
        ids.append(id);
    }
    assign(m_access, std::optional<KeyAccess>(access), &AppState::accessChanged);
    assign(m_problems, problems, &AppState::problemsChanged);
    assign(m_appNames, names, &AppState::appNamesChanged);

    m_config.settings.setValue(SettingKey::lastAccess, QJsonDocument(access.toJson()).toJson(QJsonDocument::Compact));
    m_config.settings.setValue(SettingKey::lastProblems, problems);
    m_config.settings.setValue(SettingKey::appNames, names);
    m_config.settings.setValue(SettingKey::appIds, ids);
}

void AppState::configureLaunchAtLoginOnce()
{
    LaunchAtLogin *launch = m_config.launchAtLogin;
    if (!launch || !launch->isInstalled())
        return;
    if (m_config.settings.boolean(SettingKey::launchAtLoginConfigured))
        return;
    m_config.settings.setValue(SettingKey::launchAtLoginConfigured, true);
    if (auto enabled = launch->setEnabled(true, m_config.settings); !enabled)
        qCInfo(lcApp) << "Open at login not registered:" << enabled.error().detail;
}

void AppState::saveSignIn(const DeviceToken &token)
{
    if (auto written = m_config.secrets.write(token.token, SecretKey::Token); !written) {
        assign(m_alert, std::optional<StatusAlert>(StatusAlert::text(QStringLiteral("Couldn't save the sign-in to your Keychain."))),
               &AppState::alertChanged);
        qCCritical(lcApp, "Saving token failed: %s", qUtf8Printable(written.error().description()));
        return;
    }
    if (token.email)
        m_config.settings.setValue(SettingKey::accountEmail, *token.email);
    else
        m_config.settings.remove(SettingKey::accountEmail);
    if (m_alert && m_alert->kind == StatusAlert::Kind::SignInAgain)
        assign(m_alert, std::optional<StatusAlert>(), &AppState::alertChanged);
    reload();
    if (m_signedIn && m_hasKey)
        startSync();
}

void AppState::signOut()
{
    if (m_syncRun)
        m_syncRun->stop.request_stop();
    if (m_checkRun)
        m_checkRun->stop.request_stop();
    (void)m_config.secrets.remove(SecretKey::Token);
    if (m_config.clearViewCache)
        m_config.clearViewCache();
    m_config.settings.remove(SettingKey::accountEmail);
    reload();
}

void AppState::setBaseURL(const std::optional<QUrl> &url)
{
    if (url && *url != VelmoraAPI::defaultBaseUrl())
        m_config.settings.setValue(SettingKey::baseURL, url->toString(QUrl::FullyEncoded));
    else
        m_config.settings.remove(SettingKey::baseURL);
    const QUrl effective = loadBaseURL(m_config.settings);
    if (effective == m_baseURL)
        return;
    assign(m_baseURL, effective, &AppState::baseURLChanged);
    signOut(); // a token belongs to the service that issued it
}

VelmoraAPI AppState::makeAPI() const
{
    return VelmoraAPI(m_baseURL, m_token, m_config.transport, m_config.clientHeader);
}

} // namespace velmora
