#pragma once

#include "checks/AppStoreFailure.h"
#include "platform/Expected.h"
#include "platform/HttpTransport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <stop_token>

namespace velmora {

// The App Store's search hints: the completions it offers for a typed prefix in one store front.
// One request per call and no retries.
class AppStoreSuggest final
{
public:
    static constexpr int kMaxTerms = 20;

    explicit AppStoreSuggest(HttpTransport &transport, QUrl base = defaultBase());
    static QUrl defaultBase();

    Expected<QStringList, AppStoreFailure> hints(const QString &prefix, qint64 storeFront, std::stop_token stop = {}) const;

    HttpRequest request(const QString &prefix, qint64 storeFront) const;
    static Expected<QStringList, AppStoreFailure> parseHints(const QByteArray &body);

private:
    HttpTransport &m_transport;
    QUrl m_base;
};

} // namespace velmora
