/*
 * Turns failures into text: appleErrorDetail reads the explanation out of an error body, and
 * describeFailure words each kind of AppleFailure.
 */
#include "appstoreconnect/AppleError.h"

#include "service/TextTrim.h"

#include <QStringDecoder>

namespace velmora {

namespace {

struct ErrorEntry
{
    std::optional<QString> title;
    std::optional<QString> detail;

    static ErrorEntry fromJson(const JsonReader &in)
    {
        in.expectObject();
        return ErrorEntry { in["title"].optional<QString>(), in["detail"].optional<QString>() };
    }
};

struct ErrorDocument
{
    std::optional<QList<ErrorEntry>> errors;

    static ErrorDocument fromJson(const JsonReader &in)
    {
        in.expectObject();
        return ErrorDocument { in["errors"].optional<QList<ErrorEntry>>() };
    }
};

} // namespace

QString appleErrorDetail(const QByteArray &body)
{
    const auto document = decodeJson<ErrorDocument>(body);
    // Without a readable, non-empty error list the raw body is used instead, which covers HTML or
    // plain text.
    if (document && document->errors && !document->errors->isEmpty()) {
        QStringList texts;
        for (const ErrorEntry &entry : *document->errors) {
            // One text per entry, the detail before the title: a detail "A" and an entry with just
            // a title "B" give "A; B". An entry with neither adds nothing.
            if (entry.detail)
                texts.append(*entry.detail);
            else if (entry.title)
                texts.append(*entry.title);
        }
        return texts.join(QStringLiteral("; "));
    }
    return firstCharacters(QString::fromUtf8(body), 300);
}

QString describeFailure(const AppleFailure &failure)
{
    if (const auto *error = std::get_if<AppleError>(&failure))
        return QStringLiteral("App Store Connect error %1: %2").arg(error->status).arg(error->detail);
    if (std::holds_alternative<Cancelled>(failure))
        return QStringLiteral("cancelled");
    if (const auto *token = std::get_if<AppleTokenError>(&failure))
        return token->message;
    // JsonError is the one alternative left here; a new one in AppleFailure needs its own branch
    // above, or std::get throws.
    return std::get<JsonError>(failure).text();
}

} // namespace velmora
