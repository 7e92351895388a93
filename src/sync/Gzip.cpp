#include "sync/Gzip.h"

#include <zlib.h>


namespace velmora {

namespace {

// windowBits 15 plus 16 selects the gzip wrapper instead of zlib's own.
constexpr int kGzipWindowBits = 15 + 16;
constexpr qsizetype kChunk = 64 * 1024;

} // namespace

QByteArray gzipCompress(const QByteArray &plain)
{
    z_stream stream {};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out;
    out.resize(qsizetype(deflateBound(&stream, uLong(plain.size()))) + 32);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    const qsizetype written = qsizetype(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return {};
    out.truncate(written);
    return out;
}

// Inflates one whole gzip stream, handing each piece of output to `take` (which may refuse more by
// returning false). True when the stream ended exactly with the input, its checksum and length right.
template<class Take>
bool inflateWhole(const QByteArray &packed, Take take)
{
    z_stream stream {};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    char chunk[kChunk];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = uInt(kChunk);
        status = inflate(&stream, Z_NO_FLUSH);
        if (!take(chunk, kChunk - qsizetype(stream.avail_out)))
            status = Z_MEM_ERROR;
        else if (status == Z_BUF_ERROR && stream.avail_in == 0)
            status = Z_DATA_ERROR; // the input ended before the stream did
        else if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole;
}

std::optional<QByteArray> gzipDecompress(const QByteArray &packed, qint64 maxBytes)
{
    QByteArray out;
    const bool whole = inflateWhole(packed, [&out, maxBytes](const char *data, qsizetype size) {
        out.append(data, size);
        return out.size() <= maxBytes;
    });
    if (!whole)
        return std::nullopt;
    return out;
}

bool gzipIsWhole(const QByteArray &packed, qint64 maxBytes, std::stop_token stop)
{
    qint64 total = 0;
    return inflateWhole(packed, [&total, maxBytes, &stop](const char *, qsizetype size) {
        total += size;
        return total <= maxBytes && !stop.stop_requested();
    });
}

} // namespace velmora
