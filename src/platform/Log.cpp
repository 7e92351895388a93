/*
 * Defines the logging categories and cuts outside text down to what a log line may show. Queries
 * and authorization values are replaced first, by pattern. One pass over the result then copies it
 * piece by piece, with an ellipsis in place of each long token-like run that holds a digit.
 */
#include "platform/Log.h"

#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcApp, "com.quenwick.velmora.app")
Q_LOGGING_CATEGORY(lcSync, "com.quenwick.velmora.sync")
Q_LOGGING_CATEGORY(lcRanks, "com.quenwick.velmora.ranks")
Q_LOGGING_CATEGORY(lcSuggestions, "com.quenwick.velmora.suggestions")
Q_LOGGING_CATEGORY(lcLookups, "com.quenwick.velmora.lookups")
Q_LOGGING_CATEGORY(lcKeychain, "com.quenwick.velmora.keychain")
Q_LOGGING_CATEGORY(lcService, "com.quenwick.velmora.service")
Q_LOGGING_CATEGORY(lcViews, "com.quenwick.velmora.views")
Q_LOGGING_CATEGORY(lcDesign, "com.quenwick.velmora.design")

namespace velmora {

QString redactedForLog(const QString &outside)
{
    // The value part runs on through "&", so "?a=1&b=2" becomes a single "?…".
    static const QRegularExpression query(QStringLiteral(R"(\?[A-Za-z0-9_.~%\[\]-]+=[^\s"'<>]*)"));
    static const QRegularExpression scheme(
        QStringLiteral(R"(\b(Bearer|Basic)\s+[^\s"'<>,;]+)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression run(QStringLiteral(R"([A-Za-z0-9+/=_.~-]{24,})"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));

    QString text = outside;
    text.replace(query, QStringLiteral("?\u2026"));
    text.replace(scheme, QStringLiteral("\\1 \u2026"));
    QString safe;
    qsizetype from = 0;
    for (auto it = run.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // `from` stays put here, so a run without a digit is copied with the next piece or the
        // tail.
        if (!match.captured().contains(digit))
            continue;
        safe += QStringView(text).mid(from, match.capturedStart() - from);
        safe += QChar(0x2026);
        from = match.capturedEnd();
    }
    safe += QStringView(text).mid(from);
    return safe;
}

} // namespace velmora
