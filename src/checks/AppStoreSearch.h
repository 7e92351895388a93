#pragma once

#include "checks/AppStoreFailure.h"
#include "platform/Expected.h"
#include "platform/HttpTransport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <stop_token>

namespace velmora {

// The App Store's own web search: the app ids it shows for a term in one store front, in its order.
// One request per call and no retries; waiting and retrying belong to the rank checker.
class AppStoreSearch final
{
public:
    using Failure = AppStoreFailure;
    static constexpr int kMaxIds = 200;

    explicit AppStoreSearch(HttpTransport &transport, QUrl base = defaultBase());
    static QUrl defaultBase();

    Expected<QList<qint64>, Failure> orderedIds(const QString &term, qint64 storeFront, std::stop_token stop = {}) const;

    // The request as it goes out (address and headers), for one term and store front.
    HttpRequest request(const QString &term, qint64 storeFront) const;
    static Expected<QList<qint64>, Failure> parseResults(const QByteArray &body);

private:
    HttpTransport &m_transport;
    QUrl m_base;
};

} // namespace velmora
