#pragma once

#include "pages/shared/AppSection.h"

#include <QFuture>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace velmora {

class AppleClient;
class Clock;
class HttpTransport;
class MainStore;
class Settings;

// The public App Store hosts a page may ask (a local fake in development).
struct AppStoreAddresses
{
    QUrl search;
    QUrl suggest;
    QUrl lookup;
    QUrl pages;
};

// Everything a page may reach outside itself, handed over by the window. Pages hold it by value; the
// objects it points to outlive every page.
struct PageContext
{
    MainStore *store = nullptr;

    // Shows a page for the same app selection, or for the given app.
    std::function<void(AppSection page, const std::optional<QString> &appId)> openPage;
    // Shows a page of one tracked app; an id the store does not track is ignored.
    std::function<void(const QString &appId, AppSection page)> openApp;
    // Opens the keyword deep dive of one search of an app.
    std::function<void(const QString &appId, const QString &keywordId, const QString &term)> openKeyword;
    // Shows one app's Overview scrolled to its funnel.
    std::function<void(const QString &appId)> openFunnel;
    // A page's content came on screen: the window scrolls it to the place it was opened at, if any, once.
    std::function<void(QWidget *content)> contentShown;
    // Drills down into a competitor's pages.
    std::function<void(const QString &competitorId)> openCompetitor;
    // Hands an http(s) address to the browser; anything else is refused.
    std::function<void(const QUrl &url)> openWebAddress;
    std::function<void(const QString &text)> copyToClipboard;
    // Starts a sync now unless one runs or the state does not allow it.
    std::function<void()> startSync;
    // Runs fn once after delay unless context is gone by then.
    std::function<void(std::chrono::milliseconds delay, QObject *context, std::function<void()> fn)> singleShot;

    // The page choices kept between launches (SettingKey's page keys).
    Settings *settings = nullptr;
    const Clock *clock = nullptr;

    // The transport every public App Store request of a page goes through, and its hosts.
    HttpTransport *transport = nullptr;
    AppStoreAddresses appStore;
    // An App Store Connect client on the stored key, answered on the main thread once the key has been
    // read from the secret store (never waited for); null without a key.
    std::function<QFuture<std::shared_ptr<AppleClient>>()> makeAppleClient;
};

} // namespace velmora
