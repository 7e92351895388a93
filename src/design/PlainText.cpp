#include "design/PlainText.h"

#include <QTextDocument>

namespace velmora {

QString plainToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // Escaped text alone would read as plain text again and show its entities; the paragraph keeps it rich,
    // and pre-wrap keeps its line breaks and runs of spaces as a plain tooltip would.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString plainButtonText(const QString &text)
{
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace velmora
