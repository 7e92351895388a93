/*
 * Runs an HTTP or HTTPS server on a thread of its own, answering with the replies a test has
 * scripted. The registered method handlers all lead to Impl::handle(), which records the request,
 * asks handlerFor() for its script and turns the FakeReply into an ordinary, hanging, stalled,
 * cut-off or chunked response. Scripts, records and the release flag are shared by the test's
 * thread and the server's, under one mutex. Binding happens in the constructor, so isListening()
 * tells at once whether the port was obtained.
 */
#include "support/FakeServer.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace velmora::test {

namespace {

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// A self-signed certificate for the loopback names, made fresh per server.
struct LoopbackCertificate
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key { EVP_EC_gen("P-256"), &EVP_PKEY_free };
    std::unique_ptr<X509, decltype(&X509_free)> cert { X509_new(), &X509_free };

    LoopbackCertificate()
    {
        X509 *c = cert.get();
        // The field holds the version less one: 2 means X.509 v3, which the extensions below need.
        X509_set_version(c, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
        // Valid from an hour ago until a day from now; the hour back allows for a clock that is
        // slightly behind.
        X509_gmtime_adj(X509_getm_notBefore(c), -3600);
        X509_gmtime_adj(X509_getm_notAfter(c), 86400);
        X509_set_pubkey(c, key.get());
        X509_NAME *name = X509_get_subject_name(c);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(c, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, c, c, nullptr, nullptr, 0);
        // Clients match the host against the alternative names, so both loopback forms are listed
        // there. CA:TRUE lets a test install this certificate as its own root.
        const std::pair<int, const char *> extensions[] = {
            { NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost" },
            { NID_basic_constraints, "critical,CA:TRUE" },
        };
        for (const auto &[nid, value] : extensions) {
            X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            X509_add_ext(c, extension, -1);
            // X509_add_ext() stores a copy, so this one is still ours to free.
            X509_EXTENSION_free(extension);
        }
        // Signed last, because the signature covers the fields and extensions set above.
        X509_sign(c, key.get(), EVP_sha256());
    }

    QByteArray pem() const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_X509(bio.get(), cert.get());
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio.get(), &data);
        // The data pointer leads into the BIO's own buffer, so the bytes are copied before the BIO
        // is freed on return.
        return QByteArray(data, size);
    }
};

// The first match wins when a header was sent more than once. A missing header and an empty one
// both come back empty; hasHeader() tells them apart.
QByteArray RecordedRequest::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (sameName(key, name))
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(QByteArrayView name) const
{
    for (const auto &header : headers) {
        if (sameName(header.first, name))
            return true;
    }
    return false;
}

FakeReply FakeReply::json(const QByteArray &body, int status)
{
    FakeReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

FakeReply FakeReply::text(const QByteArray &body, int status, const QByteArray &contentType)
{
    FakeReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

FakeReply FakeReply::redirect(const QByteArray &location, int status)
{
    FakeReply reply;
    reply.status = status;
    reply.contentType = "text/plain";
    reply.headers.append({ "Location", location });
    return reply;
}

struct FakeServer::Impl
{
    struct Route
    {
        std::deque<FakeHandler> replies;
    };

    // Declared before the server and so destroyed after it, as the server is built from raw
    // pointers to this certificate and key.
    std::unique_ptr<LoopbackCertificate> certificate;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    QByteArray host;

    // Guards the fields below. The certificate, server, port and host are settled before the
    // server thread starts.
    mutable std::mutex mutex;
    std::condition_variable released;
    bool hangsReleased = false;
    std::map<std::pair<QByteArray, QByteArray>, Route> routes;
    QList<std::pair<std::pair<QByteArray, QByteArray>, FakeHandler>> prefixes;
    QList<RecordedRequest> recorded;

    // Exact routes win over prefixes, and prefixes are tried in the order they were added. A
    // route's replies play in turn and the last one stays: with A and B scripted, four requests
    // get A, B, B, B. The handler is returned by value so that it runs without the lock; it may
    // then call on() or requests(), which lock the same mutex.
    std::optional<FakeHandler> handlerFor(const QByteArray &method, const QByteArray &path)
    {
        std::lock_guard lock(mutex);
        auto found = routes.find({ method, path });
        if (found != routes.end() && !found->second.replies.empty()) {
            auto &queue = found->second.replies;
            FakeHandler handler = queue.front();
            if (queue.size() > 1)
                queue.pop_front();
            return handler;
        }
        for (const auto &[key, handler] : prefixes) {
            if (key.first == method && path.startsWith(key.second))
                return handler;
        }
        return std::nullopt;
    }

    void handle(const httplib::Request &req, httplib::Response &res)
    {
        RecordedRequest request;
        request.method = QByteArray::fromStdString(req.method);
        request.path = QByteArray::fromStdString(req.path);
        request.target = QByteArray::fromStdString(req.target);
        // A target of /a?x=1&y=2 gives the query x=1&y=2; without a question mark the query stays
        // empty.
        if (const auto mark = request.target.indexOf('?'); mark >= 0)
            request.query = request.target.mid(mark + 1);
        for (const auto &[name, value] : req.headers) {
            // httplib adds these bookkeeping headers of its own.
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
                continue;
            request.headers.append({ QByteArray::fromStdString(name), QByteArray::fromStdString(value) });
        }
        request.body = QByteArray::fromStdString(req.body);
        {
            // Recorded before the handler, the delay and any hang, so a test can see a request
            // that is still waiting. The lock ends with this block because handlerFor() takes it
            // again.
            std::lock_guard lock(mutex);
            recorded.append(request);
        }

        const auto handler = handlerFor(request.method, request.path);
        FakeReply reply = handler ? (*handler)(request)
                                  : FakeReply::json(R"({"error":"Nothing is scripted for this request."})", 404);

        // The delay comes before whichever kind of response follows, and releaseHangs() does not
        // cut it short.
        if (reply.delay.count() > 0)
            std::this_thread::sleep_for(reply.delay);
        // The first flag set decides: hang, then stall, then drop, then chunked. With none of them
        // the body goes out whole.
        if (reply.hang) {
            std::unique_lock lock(mutex);
            // Waiting gives up the mutex, so other requests go on. The predicate makes an earlier
            // release count: nothing sets the flag back, so after releaseHangs() later hangs
            // answer 503 at once. Unreleased, a hang ends after 60 seconds.
            released.wait_for(lock, std::chrono::seconds(60), [this] { return hangsReleased; });
            res.status = 503;
            return;
        }
        res.status = reply.status;
        for (const auto &[name, value] : reply.headers)
            res.set_header(name.toStdString(), value.toStdString());
        if (reply.stall) {
            // Announces the whole length but sends only half, as filler: a body of 10 bytes
            // promises 10, delivers 5 and then waits. The minimums of 1 and 2 leave something sent
            // and something owed even when the body is empty.
            const auto half = std::string(size_t(std::max<qsizetype>(1, reply.body.size() / 2)), 'x');
            res.set_content_provider(
                size_t(std::max<qsizetype>(2, reply.body.size())), reply.contentType.toStdString(),
                [this, half](size_t offset, size_t, httplib::DataSink &sink) {
                    if (offset == 0)
                        sink.write(half.data(), half.size());
                    std::unique_lock lock(mutex);
                    released.wait_for(lock, std::chrono::seconds(60), [this] { return hangsReleased; });
                    // Released or timed out, the provider fails here, so the body is not completed
                    // either way.
                    return false;
                });
            return;
        }
        if (reply.drop) {
            // The same lengths as for a stall, but the connection breaks off without a wait.
            const auto half = std::string(size_t(std::max<qsizetype>(1, reply.body.size() / 2)), 'x');
            res.set_content_provider(
                size_t(std::max<qsizetype>(2, reply.body.size())), reply.contentType.toStdString(),
                [half](size_t offset, size_t, httplib::DataSink &sink) {
                    if (offset == 0)
                        sink.write(half.data(), half.size());
                    return false; // closes the connection before the promised length
                });
            return;
        }
        if (reply.chunked) {
            // The provider runs after handle() has returned and `reply` is gone, so it shares
            // ownership of the body. It is called again with the offset moved on: 150,000 bytes go
            // out as 65,536, 65,536 and 18,928, and the next call finds nothing left and ends the
            // stream.
            const auto body = std::make_shared<const std::string>(reply.body.toStdString());
            res.set_chunked_content_provider(reply.contentType.toStdString(), [body](size_t offset, httplib::DataSink &sink) {
                const size_t piece = std::min<size_t>(body->size() - offset, 64 * 1024);
                if (piece == 0) {
                    sink.done();
                    return true;
                }
                return sink.write(body->data() + offset, piece);
            });
            return;
        }
        res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
    }
};

FakeServer::FakeServer(QByteArray host, int port) : FakeServer(std::move(host), port, nullptr) { }

std::unique_ptr<FakeServer> FakeServer::https()
{
    return std::unique_ptr<FakeServer>(new FakeServer("127.0.0.1", 0, std::make_unique<LoopbackCertificate>()));
}

FakeServer::FakeServer(QByteArray host, int port, std::unique_ptr<LoopbackCertificate> certificate)
    : d(std::make_unique<Impl>())
{
    d->host = host;
    if (certificate) {
        d->certificate = std::move(certificate);
        d->server = std::make_unique<httplib::SSLServer>(d->certificate->cert.get(), d->certificate->key.get());
    } else {
        d->server = std::make_unique<httplib::Server>();
    }
    httplib::Server &server = *d->server;
    // Request bodies of up to 512 MiB are accepted.
    server.set_payload_max_length(size_t(512) * 1024 * 1024);
    server.set_keep_alive_max_count(100);
    // The handler keeps `this`, so the FakeServer must stay at its address while the server runs.
    auto handler = [this](const httplib::Request &req, httplib::Response &res) { d->handle(req, res); };
    const std::string any = ".*";
    server.Get(any, handler);
    server.Post(any, handler);
    server.Put(any, handler);
    server.Patch(any, handler);
    server.Delete(any, handler);
    server.Options(any, handler);
    // Port 0 lets the system choose a free port. A fixed port that cannot be bound leaves -1, and
    // then no thread is started.
    if (port == 0) {
        d->port = server.bind_to_any_port(host.toStdString());
    } else {
        d->port = server.bind_to_port(host.toStdString(), port) ? port : -1;
    }
    if (d->port > 0) {
        d->thread = std::thread([this] { d->server->listen_after_bind(); });
        // stop() is ignored until the loop runs: wait for it so a quick destruction cannot hang.
        for (int i = 0; i < 5000 && !d->server->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FakeServer::~FakeServer()
{
    // Waiting handlers are woken first: the listening loop waits for its workers when it ends, so
    // the join could otherwise last until their 60 seconds are up.
    releaseHangs();
    d->server->stop();
    if (d->thread.joinable())
        d->thread.join();
}

int FakeServer::port() const
{
    return d->port;
}

bool FakeServer::isListening() const
{
    return d->port > 0;
}

QByteArray FakeServer::certificatePem() const
{
    return d->certificate ? d->certificate->pem() : QByteArray();
}

QUrl FakeServer::url(const QString &path) const
{
    const QString scheme = d->certificate ? QStringLiteral("https") : QStringLiteral("http");
    QUrl base(QStringLiteral("%1://%2:%3/").arg(scheme, QString::fromLatin1(d->host)).arg(d->port));
    // The base ends in a slash, so "a/b" and "/a/b" lead to the same place; a complete URL given
    // as the path replaces the base.
    return path.isEmpty() ? base : base.resolved(QUrl(path));
}

void FakeServer::on(const QByteArray &method, const QByteArray &path, FakeReply reply)
{
    // A fixed reply becomes a handler that ignores the request, so fixed and computed replies can
    // follow each other in one route's queue.
    on(method, path, [reply](const RecordedRequest &) { return reply; });
}

void FakeServer::on(const QByteArray &method, const QByteArray &path, FakeHandler handler)
{
    std::lock_guard lock(d->mutex);
    // Adds to the route instead of replacing it, so repeated calls script a sequence.
    // clearRoutes() drops an old script, along with all the others.
    d->routes[{ method, path }].replies.push_back(std::move(handler));
}

void FakeServer::onPrefix(const QByteArray &method, const QByteArray &prefix, FakeHandler handler)
{
    std::lock_guard lock(d->mutex);
    d->prefixes.append({ { method, prefix }, std::move(handler) });
}

void FakeServer::clearRoutes()
{
    std::lock_guard lock(d->mutex);
    d->routes.clear();
    d->prefixes.clear();
}

QList<RecordedRequest> FakeServer::requests() const
{
    std::lock_guard lock(d->mutex);
    // A copy made under the lock, so the caller can go through it while more requests come in.
    return d->recorded;
}

QList<RecordedRequest> FakeServer::requests(const QByteArray &method, const QByteArray &path) const
{
    std::lock_guard lock(d->mutex);
    QList<RecordedRequest> matching;
    for (const auto &request : d->recorded) {
        if (request.method == method && request.path == path)
            matching.append(request);
    }
    return matching;
}

int FakeServer::count(const QByteArray &method, const QByteArray &path) const
{
    // Takes no lock of its own, since requests() does and a std::mutex must not be locked twice by
    // one thread.
    return int(requests(method, path).size());
}

void FakeServer::clearRequests()
{
    std::lock_guard lock(d->mutex);
    // Only the record is emptied; scripted sequences go on from where they were.
    d->recorded.clear();
}

void FakeServer::releaseHangs()
{
    {
        // Set under the mutex, so a waiter cannot read the old value and then miss the
        // notification just before it goes to sleep.
        std::lock_guard lock(d->mutex);
        d->hangsReleased = true;
    }
    d->released.notify_all();
}

// Blocks until the listening loop ends, without asking it to. The thread is no longer joinable
// afterwards, so the destructor skips its own join.
void FakeServer::waitUntilStopped()
{
    if (d->thread.joinable())
        d->thread.join();
}

} // namespace velmora::test
