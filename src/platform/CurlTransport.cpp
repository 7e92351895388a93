/*
 * Sends one HTTP request per call and blocks until the answer is complete, has failed or is
 * stopped. Each call builds its own libcurl handles and its own Transfer on the stack; libcurl
 * hands a pointer to that Transfer back to the body and header callbacks, which fill in the
 * response. The transfer loop alternates between letting libcurl work and waiting for activity,
 * and a stop token can wake that wait from another thread. Afterwards the libcurl code and the
 * Transfer's flag together decide which TransportError the caller sees.
 */
#include "platform/CurlTransport.h"

#include "platform/Json.h"
#include "platform/LibraryOnFirstUse.h"

#include <curl/curl.h>

#include <memory>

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
    // Tested before anything is stored, so the cap itself is still allowed: with a cap of 10 and 8
    // received, 2 more bytes pass and 3 more fail.
    if (transfer->received + bytes > transfer->cap) {
        // A short file write also ends in CURLE_WRITE_ERROR; this flag is how kindOf tells the two
        // apart.
        transfer->tooLarge = true;
        return 0; // makes libcurl fail the transfer with CURLE_WRITE_ERROR
    }
    transfer->received += bytes;
    // The status comes from the header block, which arrives before its body, so an error page goes
    // to memory and does not end up in the download file.
    if (transfer->file && transfer->blockStatus >= 200 && transfer->blockStatus <= 299)
        return transfer->file->write(data, bytes) == bytes ? size_t(bytes) : 0;
    transfer->response.body.append(data, bytes);
    return size_t(bytes);
}

// libcurl passes one header line per call, status lines and the closing blank line included. The
// blank line matches neither branch and is dropped.
size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const auto line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        // Each redirect hop starts a new header block; keep only the last one.
        transfer->response.headers.clear();
        const QList<QByteArray> parts = line.split(' ');
        // "HTTP/1.1 200 OK" splits into three parts and yields 200; a line without a second part
        // yields 0, which onBody does not count as success.
        transfer->blockStatus = parts.size() > 1 ? parts.at(1).toInt() : 0;
    } else if (const auto colon = line.indexOf(':'); colon > 0) {
        // Only the first colon separates name from value, so a value such as "10:20" stays whole.
        transfer->response.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
    }
    // Skipped lines must be reported as consumed too, because libcurl fails the transfer on any
    // other count.
    return size * count;
}

size_t onRead(char *buffer, size_t size, size_t count, void *user)
{
    const qint64 read = static_cast<QFileDevice *>(user)->read(buffer, qint64(size * count));
    // Zero tells libcurl that the body has ended. A negative result needs the abort code, since a
    // cast to size_t would turn it into a huge length.
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// libcurl calls this when it has to send the body again, for example after a redirect, and needs
// the file back at an earlier position.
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
    // The flag goes first because the code that comes with it is CURLE_WRITE_ERROR, which would
    // fall through to Failed.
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
    // Reported when the announced length already exceeds the limit, before onBody has seen a byte
    // and could set the flag.
    case CURLE_FILESIZE_EXCEEDED:
        return Kind::TooLarge;
    // Also the outcome of a redirect to a scheme outside the permitted list, such as https leading
    // to http.
    case CURLE_UNSUPPORTED_PROTOCOL:
        return Kind::Refused;
    case CURLE_ABORTED_BY_CALLBACK:
        return Kind::Cancelled;
    default:
        return Kind::Failed;
    }
}

// libcurl, loaded with the first request rather than with the process: it brings a TLS library and a
// dozen more with it, which a launch that sends nothing yet (the tray alone) need not map.
struct CurlLibrary
{
    // Taking each pointer type from libcurl's own declaration keeps the signatures in step with
    // the header. The pointers may be called only after resolve() has returned true.
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;

    bool resolve(const LibraryResolver &find)
    {
        const bool found = find(globalInit, "curl_global_init") && find(easyInit, "curl_easy_init")
            && find(easyCleanup, "curl_easy_cleanup") && find(easySetopt, "curl_easy_setopt")
            && find(easyGetinfo, "curl_easy_getinfo") && find(easyStrerror, "curl_easy_strerror")
            && find(multiInit, "curl_multi_init") && find(multiCleanup, "curl_multi_cleanup")
            && find(multiAddHandle, "curl_multi_add_handle") && find(multiRemoveHandle, "curl_multi_remove_handle")
            && find(multiPerform, "curl_multi_perform") && find(multiPoll, "curl_multi_poll")
            && find(multiWakeup, "curl_multi_wakeup") && find(multiInfoRead, "curl_multi_info_read")
            && find(slistAppend, "curl_slist_append") && find(slistFreeAll, "curl_slist_free_all");
        // Global initialisation has to precede every other libcurl call, and it runs only once the
        // whole set of functions is there.
        if (found)
            globalInit(CURL_GLOBAL_DEFAULT);
        return found;
    }
};

// The loaded and started library, or null when it cannot be loaded.
const CurlLibrary *curlLibrary()
{
    constexpr int kSonameVersion = 4; // libcurl.so.4: the library's interface version since 2006
    return loadOnFirstUse<CurlLibrary>("curl", kSonameVersion);
}

using EasyDeleter = FreeWith<&curlLibrary, &CurlLibrary::easyCleanup>;
using MultiDeleter = FreeWith<&curlLibrary, &CurlLibrary::multiCleanup>;
using ListDeleter = FreeWith<&curlLibrary, &CurlLibrary::slistFreeAll>;

bool hasHeader(const HttpHeaders &headers, QByteArrayView name)
{
    for (const auto &header : headers) {
        if (QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Rounds up, so 1500 ms becomes 2 seconds. The minimum of 1 matters because libcurl reads a
// low-speed time of 0 as no limit at all.
long wholeSeconds(std::chrono::milliseconds duration)
{
    const auto seconds = (duration.count() + 999) / 1000;
    return long(std::max<qint64>(1, seconds));
}

} // namespace

CurlTransport::CurlTransport() = default;

CurlTransport::CurlTransport(QByteArray trustedCertificates) : CurlTransport()
{
    m_trustedCertificates = std::move(trustedCertificates);
}

HttpResult CurlTransport::send(const HttpRequest &request, std::stop_token stop)
{
    using Kind = TransportError::Kind;
    // Checked first, so a request that is already stopped neither loads the library nor empties
    // the response file.
    if (stop.stop_requested())
        return Unexpected(TransportError { Kind::Cancelled, QStringLiteral("stopped before sending") });
    const CurlLibrary *loaded = curlLibrary();
    if (!loaded)
        return Unexpected(TransportError { Kind::Failed, QStringLiteral("libcurl could not be loaded") });
    const CurlLibrary &curl = *loaded;

    const QString scheme = request.url.scheme();
    if ((scheme != u"http" && scheme != u"https") || request.url.host().isEmpty())
        return Unexpected(TransportError { Kind::Refused, QStringLiteral("only http and https addresses") });

    std::unique_ptr<CURL, EasyDeleter> easy(curl.easyInit());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl.multiInit());
    if (!easy || !multi)
        return Unexpected(TransportError { Kind::Failed, QStringLiteral("libcurl could not start") });

    Transfer transfer;
    transfer.cap = request.maxResponseBytes;
    transfer.file = request.responseFile;
    // Whatever the file held is gone from here on, even if the transfer fails later; a refused
    // address returns above and leaves it untouched.
    if (transfer.file && !(transfer.file->resize(0) && transfer.file->seek(0)))
        return Unexpected(TransportError { Kind::Failed, QStringLiteral("could not empty the response file") });
    if (request.bodyFile && !request.bodyFile->seek(0))
        return Unexpected(TransportError { Kind::Failed, QStringLiteral("could not read the body file") });
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray url = request.url.toEncoded();

    CURL *h = easy.get();
    curl.easySetopt(h, CURLOPT_URL, url.constData());
    curl.easySetopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Once on https, a redirect may not drop the connection's protection.
    curl.easySetopt(h, CURLOPT_REDIR_PROTOCOLS_STR, scheme == u"https" ? "https" : "http,https");
    if (!m_trustedCertificates.isEmpty()) {
        // The blob struct lives only in this block. CURL_BLOB_COPY makes libcurl take its own copy
        // of the bytes.
        curl_blob trusted { const_cast<char *>(m_trustedCertificates.constData()), size_t(m_trustedCertificates.size()),
            CURL_BLOB_COPY };
        curl.easySetopt(h, CURLOPT_CAINFO_BLOB, &trusted);
    }
    curl.easySetopt(h, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    // An eleventh redirect fails the transfer, which kindOf reports as Failed.
    curl.easySetopt(h, CURLOPT_MAXREDIRS, 10L);
    curl.easySetopt(h, CURLOPT_UNRESTRICTED_AUTH, 0L);
    // Keeps libcurl from using signals for time-outs, which is unsuitable when several threads
    // send at once.
    curl.easySetopt(h, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeout.count()));
    // Together with the next option this means less than 1 byte per second for the idle time ends
    // in TimedOut. No limit is set on the total duration.
    curl.easySetopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.easySetopt(h, CURLOPT_LOW_SPEED_TIME, wholeSeconds(request.idleTimeout));
    // Stops a response whose announced length is too large before its body arrives; onBody covers
    // lengths that are not announced.
    curl.easySetopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxResponseBytes));
    curl.easySetopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl.easySetopt(h, CURLOPT_WRITEDATA, &transfer);
    curl.easySetopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl.easySetopt(h, CURLOPT_HEADERDATA, &transfer);
    curl.easySetopt(h, CURLOPT_ERRORBUFFER, errorText);

    const QByteArray method = request.method.toUpper();
    // A body file takes precedence over request.body. Upload mode sends PUT by itself, so any
    // other method has to replace the request word below.
    if (request.bodyFile) {
        curl.easySetopt(h, CURLOPT_UPLOAD, 1L);
        curl.easySetopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.bodyFile->size()));
        curl.easySetopt(h, CURLOPT_READFUNCTION, onRead);
        curl.easySetopt(h, CURLOPT_READDATA, request.bodyFile);
        curl.easySetopt(h, CURLOPT_SEEKFUNCTION, onSeek);
        curl.easySetopt(h, CURLOPT_SEEKDATA, request.bodyFile);
        if (method != "PUT")
            curl.easySetopt(h, CURLOPT_CUSTOMREQUEST, method.constData());
    } else if (method == "GET" && request.body.isEmpty()) {
        curl.easySetopt(h, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        // Tells libcurl to expect no response body. A request.body given with HEAD is not sent.
        curl.easySetopt(h, CURLOPT_NOBODY, 1L);
    } else {
        // The explicit size lets the body contain zero bytes and also covers an empty one. libcurl
        // does not copy the data, so request.body must stay unchanged until the transfer ends.
        curl.easySetopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl.easySetopt(h, CURLOPT_POSTFIELDS, request.body.constData());
        if (method != "POST")
            curl.easySetopt(h, CURLOPT_CUSTOMREQUEST, method.constData());
    }

    // Send exactly the caller's headers: suppress libcurl's defaults the caller did not ask for.
    curl_slist *list = nullptr;
    for (const auto &[name, value] : request.headers) {
        // libcurl takes "Name:" as an order to leave the header out; "Name;" is its form for
        // sending a header with an empty value.
        const QByteArray line = value.isEmpty() ? QByteArray(name + ";") : QByteArray(name + ": " + value);
        list = curl.slistAppend(list, line.constData());
    }
    if (!hasHeader(request.headers, "Accept"))
        list = curl.slistAppend(list, "Accept:");
    if (!hasHeader(request.headers, "Content-Type"))
        list = curl.slistAppend(list, "Content-Type:");
    // Without this, libcurl may announce a larger body with "Expect: 100-continue" and wait for
    // the server before sending it.
    list = curl.slistAppend(list, "Expect:");
    // libcurl keeps only a pointer to the list, so the list has to outlive the transfer.
    std::unique_ptr<curl_slist, ListDeleter> headerList(list);
    curl.easySetopt(h, CURLOPT_HTTPHEADER, headerList.get());

    curl.multiAddHandle(multi.get(), h);
    bool cancelled = false;
    CURLcode result = CURLE_OK;
    {
        CURLM *m = multi.get();
        // The callback runs on the thread that requests the stop; curl_multi_wakeup is made for
        // calls from another thread. Its destructor waits for a running callback, so leaving this
        // block guarantees that no wakeup can reach the multi handle after it is freed.
        std::stop_callback wake(stop, [&curl, m] { curl.multiWakeup(m); });
        for (;;) {
            if (stop.stop_requested()) {
                cancelled = true;
                break;
            }
            int running = 0;
            if (curl.multiPerform(m, &running) != CURLM_OK) {
                // The multi interface has its own error type, so any failure there is recorded as
                // a code that kindOf maps to Failed.
                result = CURLE_FAILED_INIT;
                break;
            }
            // Zero running transfers means finished, not successful: the outcome is only in the
            // message queue.
            if (running == 0) {
                int left = 0;
                while (CURLMsg *message = curl.multiInfoRead(m, &left)) {
                    if (message->msg == CURLMSG_DONE)
                        result = message->data.result;
                }
                break;
            }
            // One second is the longest wait; socket activity or a wakeup ends it sooner. A wakeup
            // sent between the stop check and this call is not lost, because it makes the next
            // poll return at once.
            curl.multiPoll(m, nullptr, 0, 1000, nullptr);
        }
    }
    curl.multiRemoveHandle(multi.get(), h);

    // Must come before the result check: a stopped transfer leaves result at CURLE_OK and would
    // otherwise pass as a complete answer.
    if (cancelled)
        return Unexpected(TransportError { Kind::Cancelled, QStringLiteral("stopped during the transfer") });
    if (result != CURLE_OK) {
        // The buffer holds the more specific message when libcurl wrote one; otherwise the generic
        // text for the code is used.
        const QString detail = QString::fromUtf8(errorText[0] ? errorText : curl.easyStrerror(result));
        return Unexpected(TransportError { kindOf(result, transfer.tooLarge), detail });
    }

    // Buffered bytes may reach the disk only now, so a full disk can still show up after a
    // successful transfer.
    if (transfer.file && !transfer.file->flush())
        return Unexpected(TransportError { Kind::Failed, QStringLiteral("could not write the response file") });

    // A status such as 404 is a normal result here, not a TransportError.
    long status = 0;
    curl.easyGetinfo(h, CURLINFO_RESPONSE_CODE, &status);
    char *effective = nullptr;
    curl.easyGetinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
    transfer.response.status = int(status);
    // The effective address belongs to the easy handle, so it is copied before the handle is freed
    // on return.
    transfer.response.url = QUrl::fromEncoded(QByteArray(effective ? effective : url.constData()));
    // The body grew as it arrived; the store keeps answers, so it keeps only the room a parse reads in.
    keepJsonReadingRoom(transfer.response.body);
    return std::move(transfer.response);
}

} // namespace velmora
