#pragma once

#include "checks/AppStoreFailure.h"
#include "platform/Expected.h"
#include "platform/HttpTransport.h"
#include "service/JSONValue.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>
#include <stop_token>

namespace velmora {

// The members kept of each lookup result for tracked apps and rivals, and for ratings.
const QSet<QString> &appLookupFields();
const QSet<QString> &ratingLookupFields();

// An integer out of a result member: an integer, a decimal string, or the integer part of a number
// that fits 64 bits. Nothing for any other value.
std::optional<qint64> lookupInt(const std::optional<JSONValue> &value);

// Public App Store data about apps: lookups by id, searches by term, customer-review pages, product
// pages and plain downloads (icons). Every call is one GET; nothing is retried here.
class AppStoreLookup final
{
public:
    struct Bases
    {
        QUrl lookup = QUrl(QStringLiteral("https://itunes.apple.com")); // lookups, searches, review feed
        QUrl pages = QUrl(QStringLiteral("https://apps.apple.com")); // product pages
    };
    // Pages and icons are read with a cap so that a hostile answer cannot fill memory.
    static constexpr qint64 kMaxPageBytes = 8LL * 1024 * 1024;
    static constexpr qint64 kMaxDownloadBytes = 8LL * 1024 * 1024;

    explicit AppStoreLookup(HttpTransport &transport);
    AppStoreLookup(HttpTransport &transport, Bases bases);

    Expected<QByteArray, AppStoreFailure> get(const QUrl &url, const HttpHeaders &headers = {}, std::stop_token stop = {}) const;
    Expected<QList<JSONValue>, AppStoreFailure> lookup(const QList<qint64> &ids, const QString &country, const QSet<QString> &fields,
                                                       std::stop_token stop = {}) const;
    Expected<QList<JSONValue>, AppStoreFailure> search(const QString &term, const QString &country, int limit, const QSet<QString> &fields,
                                                       std::stop_token stop = {}) const;
    Expected<QString, AppStoreFailure> productPage(qint64 id, const QString &country, std::stop_token stop = {}) const;
    Expected<QList<JSONValue>, AppStoreFailure> reviews(qint64 id, const QString &country, int page, std::stop_token stop = {}) const;

    // The addresses as they go out; nothing when the country cannot go into an address.
    std::optional<QUrl> lookupUrl(const QList<qint64> &ids, const QString &country) const;
    std::optional<QUrl> searchUrl(const QString &term, const QString &country, int limit) const;
    std::optional<QUrl> reviewsUrl(qint64 id, const QString &country, int page) const;
    std::optional<QUrl> productPageUrl(qint64 id, const QString &country) const;
    static HttpHeaders productPageHeaders();

    static Expected<QList<JSONValue>, AppStoreFailure> parseResults(const QByteArray &body, const QSet<QString> &fields);
    static Expected<QList<JSONValue>, AppStoreFailure> parseReviews(const QByteArray &body);

private:
    HttpTransport &m_transport;
    Bases m_bases;
};

} // namespace velmora
