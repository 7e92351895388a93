#pragma once

#include <QByteArray>

#include <optional>

namespace velmora {

// gzip framing (RFC 1952) over zlib, for report files: App Store Connect delivers them gzipped and the
// service stores them as such.
QByteArray gzipCompress(const QByteArray &plain);

// Nothing when the bytes are not one well-formed gzip stream or would unpack to more than maxBytes.
std::optional<QByteArray> gzipDecompress(const QByteArray &packed, qint64 maxBytes = 256LL * 1024 * 1024);

// Whether the bytes are one well-formed gzip stream (checksum and length included), whatever they
// unpack to; nothing is kept.
bool gzipIsWhole(const QByteArray &packed);

} // namespace velmora
