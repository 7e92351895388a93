#include "appstoreconnect/AppleResources.h"

#include <QRegularExpression>

namespace velmora {

namespace {

// The resource's "id" when it is text.
std::optional<QString> resourceId(const JSONValue &resource)
{
    if (!resource.object())
        return std::nullopt;
    const auto id = resource[QStringLiteral("id")];
    return id ? id->toString() : std::nullopt;
}

// An attribute that is text, else empty: Apple leaves attributes out freely.
QString textAttribute(const JSONValue &resource, const QString &name)
{
    const auto attributes = resource[QStringLiteral("attributes")];
    if (!attributes)
        return {};
    const auto value = (*attributes)[name];
    return value ? value->toString().value_or(QString()) : QString();
}

std::optional<qint64> decimalId(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]+\\z"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

std::optional<ASCApp> ASCApp::fromResource(const JSONValue &resource)
{
    const auto idText = resourceId(resource);
    if (!idText)
        return std::nullopt;
    const auto id = decimalId(*idText);
    if (!id)
        return std::nullopt;
    return ASCApp { *id, textAttribute(resource, QStringLiteral("name")),
        textAttribute(resource, QStringLiteral("bundleId")), textAttribute(resource, QStringLiteral("sku")) };
}

ASCApp ASCApp::fromJson(const JsonReader &in)
{
    in.expectObject();
    return ASCApp { in["id"].required<qint64>(), in["name"].required<QString>(),
        in["bundleId"].required<QString>(), in["sku"].required<QString>() };
}

QJsonObject ASCApp::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("name"), name },
        { QStringLiteral("bundleId"), bundleId },
        { QStringLiteral("sku"), sku },
    };
}

std::optional<ReportRequest> ReportRequest::fromResource(const JSONValue &resource, bool ongoing)
{
    const auto id = resourceId(resource);
    if (!id)
        return std::nullopt;
    bool stopped = false;
    if (const auto attributes = resource[QStringLiteral("attributes")]) {
        if (const auto flag = (*attributes)[QStringLiteral("stoppedDueToInactivity")])
            stopped = flag->toBool().value_or(false);
    }
    return ReportRequest { *id, ongoing, stopped };
}

std::optional<NamedResource> NamedResource::fromResource(const JSONValue &resource)
{
    const auto id = resourceId(resource);
    if (!id)
        return std::nullopt;
    return NamedResource { *id, textAttribute(resource, QStringLiteral("name")) };
}

std::optional<ReportInstanceRef> ReportInstanceRef::fromResource(const JSONValue &resource)
{
    const auto id = resourceId(resource);
    if (!id)
        return std::nullopt;
    return ReportInstanceRef { *id, textAttribute(resource, QStringLiteral("processingDate")) };
}

SalesReportFilters salesReportFilters(SalesReportKind kind)
{
    switch (kind) {
    case SalesReportKind::Sales:
        return { QStringLiteral("SALES"), QStringLiteral("SUMMARY"), QStringLiteral("1_1") };
    case SalesReportKind::Subscriber:
        return { QStringLiteral("SUBSCRIBER"), QStringLiteral("DETAILED"), QStringLiteral("1_3") };
    case SalesReportKind::SubscriptionSummary:
        return { QStringLiteral("SUBSCRIPTION"), QStringLiteral("SUMMARY"), QStringLiteral("1_4") };
    }
    return {};
}

} // namespace velmora
