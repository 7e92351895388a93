#include "platform/CurlTransport.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace velmora {

namespace {

struct Transfer
{
    HttpResponse response;
    qint64 cap = 0;
    qint64 received = 0;
    int blockStatus = 0; // the status line of the header block being received
    QFileDevice *file = nullptr; // where a 2xx body goes, when the caller asked for that
    bool tooLarge = false;
};

size_t onBody(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const auto bytes = qint64(size * count);
    if (transfer->received + bytes > transfer->cap) {
        transfer->tooLarge = true;
        return 0; // makes libcurl fail the transfer with CURLE_WRITE_ERROR
    }
    transfer->received += bytes;
    if (transfer->file && transfer->blockStatus >= 200 && transfer->blockStatus <= 299)
        return transfer->file->write(data, bytes) == bytes ? size_t(bytes) : 0;
    transfer->response.body.append(data, bytes);
    return size_t(bytes);
}

size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const auto line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        // Each redirect hop starts a new header block; keep only the last one.
        transfer->response.headers.clear();
        const QList<QByteArray> parts = line.split(' ');
        transfer->blockStatus = parts.size() > 1 ? parts.at(1).toInt() : 0;
    } else if (const auto colon = line.indexOf(':'); colon > 0) {
        transfer->response.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
    }
    return size * count;
}

size_t onRead(char *buffer, size_t size, size_t count, void *user)
{
    const qint64 read = static_cast<QFileDevice *>(user)->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

int onSeek(void *user, curl_off_t offset, int origin)
{
    auto *file = static_cast<QFileDevice *>(user);
    if (origin != SEEK_SET)
        return CURL_SEEKFUNC_CANTSEEK;
    return file->seek(qint64(offset)) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

TransportError::Kind kindOf(CURLcode code, bool tooLarge)
{
    using Kind = TransportError::Kind;
    if (tooLarge)
        return Kind::TooLarge;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return Kind::Unreachable;
    case CURLE_OPERATION_TIMEDOUT:
        return Kind::TimedOut;
    case CURLE_FILESIZE_EXCEEDED:
        return Kind::TooLarge;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return Kind::Refused;
    case CURLE_ABORTED_BY_CALLBACK:
        return Kind::Cancelled;
    default:
        return Kind::Failed;
    }
}

struct EasyDeleter
{
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter
{
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

bool hasHeader(const HttpHeaders &headers, QByteArrayView name)
{
    for (const auto &header : headers) {
        if (QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

long wholeSeconds(std::chrono::milliseconds duration)
{
    const auto seconds = (duration.count() + 999) / 1000;
    return long(std::max<qint64>(1, seconds));
}

} // namespace

// libcurl starts (and maps its TLS library) with the first request, not with the process: a launch that
// sends nothing yet does not pay for it.
static void startCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlTransport::CurlTransport() = default;

CurlTransport::CurlTransport(QByteArray trustedCertificates) : CurlTransport()
{
    m_trustedCertificates = std::move(trustedCertificates);
}

HttpResult CurlTransport::send(const HttpRequest &request, std::stop_token stop)
{
    using Kind = TransportError::Kind;
    if (stop.stop_requested())
        return Unexpected(TransportError { Kind::Cancelled, QStringLiteral("stopped before sending") });
    startCurlOnce();

    const QString scheme = request.url.scheme();
    if ((scheme != u"http" && scheme != u"https") || request.url.host().isEmpty())
        return Unexpected(TransportError { Kind::Refused, QStringLiteral("only http and https addresses") });

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi)
        return Unexpected(TransportError { Kind::Failed, QStringLiteral("libcurl could not start") });

    Transfer transfer;
    transfer.cap = request.maxResponseBytes;
    transfer.file = request.responseFile;
    if (transfer.file && !(transfer.file->resize(0) && transfer.file->seek(0)))
        return Unexpected(TransportError { Kind::Failed, QStringLiteral("could not empty the response file") });
    if (request.bodyFile && !request.bodyFile->seek(0))
        return Unexpected(TransportError { Kind::Failed, QStringLiteral("could not read the body file") });
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray url = request.url.toEncoded();

    CURL *h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Once on https, a redirect may not drop the connection's protection.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, scheme == u"https" ? "https" : "http,https");
    if (!m_trustedCertificates.isEmpty()) {
        curl_blob trusted { const_cast<char *>(m_trustedCertificates.constData()), size_t(m_trustedCertificates.size()),
            CURL_BLOB_COPY };
        curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &trusted);
    }
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_UNRESTRICTED_AUTH, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeout.count()));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, wholeSeconds(request.idleTimeout));
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxResponseBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

    const QByteArray method = request.method.toUpper();
    if (request.bodyFile) {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.bodyFile->size()));
        curl_easy_setopt(h, CURLOPT_READFUNCTION, onRead);
        curl_easy_setopt(h, CURLOPT_READDATA, request.bodyFile);
        curl_easy_setopt(h, CURLOPT_SEEKFUNCTION, onSeek);
        curl_easy_setopt(h, CURLOPT_SEEKDATA, request.bodyFile);
        if (method != "PUT")
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.constData());
    } else if (method == "GET" && request.body.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.constData());
        if (method != "POST")
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.constData());
    }

    // Send exactly the caller's headers: suppress libcurl's defaults the caller did not ask for.
    curl_slist *list = nullptr;
    for (const auto &[name, value] : request.headers) {
        const QByteArray line = value.isEmpty() ? QByteArray(name + ";") : QByteArray(name + ": " + value);
        list = curl_slist_append(list, line.constData());
    }
    if (!hasHeader(request.headers, "Accept"))
        list = curl_slist_append(list, "Accept:");
    if (!hasHeader(request.headers, "Content-Type"))
        list = curl_slist_append(list, "Content-Type:");
    list = curl_slist_append(list, "Expect:");
    std::unique_ptr<curl_slist, ListDeleter> headerList(list);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());

    curl_multi_add_handle(multi.get(), h);
    bool cancelled = false;
    CURLcode result = CURLE_OK;
    {
        CURLM *m = multi.get();
        std::stop_callback wake(stop, [m] { curl_multi_wakeup(m); });
        for (;;) {
            if (stop.stop_requested()) {
                cancelled = true;
                break;
            }
            int running = 0;
            if (curl_multi_perform(m, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            if (running == 0) {
                int left = 0;
                while (CURLMsg *message = curl_multi_info_read(m, &left)) {
                    if (message->msg == CURLMSG_DONE)
                        result = message->data.result;
                }
                break;
            }
            curl_multi_poll(m, nullptr, 0, 1000, nullptr);
        }
    }
    curl_multi_remove_handle(multi.get(), h);

    if (cancelled)
        return Unexpected(TransportError { Kind::Cancelled, QStringLiteral("stopped during the transfer") });
    if (result != CURLE_OK) {
        const QString detail = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(result));
        return Unexpected(TransportError { kindOf(result, transfer.tooLarge), detail });
    }

    if (transfer.file && !transfer.file->flush())
        return Unexpected(TransportError { Kind::Failed, QStringLiteral("could not write the response file") });

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    char *effective = nullptr;
    curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
    transfer.response.status = int(status);
    transfer.response.url = QUrl::fromEncoded(QByteArray(effective ? effective : url.constData()));
    return std::move(transfer.response);
}

} // namespace velmora
