#pragma once

#include <QByteArray>

#include <optional>
#include <stop_token>

namespace velmora {

// gzip framing (RFC 1952) over zlib, for report files: App Store Connect delivers them gzipped and the
// service stores them as such.
QByteArray gzipCompress(const QByteArray &plain);

// Nothing when the bytes are not one well-formed gzip stream or would unpack to more than maxBytes.
std::optional<QByteArray> gzipDecompress(const QByteArray &packed, qint64 maxBytes = 256LL * 1024 * 1024);

// Whether the bytes are one well-formed gzip stream (checksum and length included) that unpacks to at
// most maxBytes; nothing is kept. A few kilobytes can unpack to gigabytes, so the check gives up past the
// cap, and as soon as `stop` is requested (answering false).
bool gzipIsWhole(const QByteArray &packed, qint64 maxBytes, std::stop_token stop = {});

} // namespace velmora
