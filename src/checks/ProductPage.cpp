/*
 * Pulls an app's subtitle out of a product page with regular expressions rather than an HTML or
 * JSON parser. scrapeSubtitle tries the readings in order and returns the first result that comes
 * through; a reading whose match is refused counts as none, so the next one still gets its turn.
 * Text captured from JSON goes through unescapeJSONString, text from markup through cleanHTMLText,
 * and both end in normalizeSubtitle, which applies the length limit. The patterns are
 * function-local statics, built once and shared by later calls.
 */
#include "checks/ProductPage.h"

#include "platform/Json.h"
#include "service/TextTrim.h"

#include <QRegularExpression>

namespace velmora {

namespace {

constexpr int kMaxSubtitleLength = 30;
// Counted in UTF-16 units from the start of the name found, so the name itself uses up part of the
// window.
constexpr qsizetype kNameWindow = 1500;

// A captured range that would split a surrogate pair cannot be mapped back onto the text.
std::optional<QString> capture(const QRegularExpressionMatch &match, int group)
{
    // A group that took no part in the match has a start of -1, which differs from one that
    // matched empty text.
    if (match.capturedStart(group) < 0)
        return std::nullopt;
    const QString text = match.captured(group);
    if (!text.isEmpty() && (text.front().isLowSurrogate() || text.back().isHighSurrogate()))
        return std::nullopt;
    return text;
}

std::optional<QString> itemDescriptionReading(const QString &html)
{
    // A backslash is taken together with the character after it, so an escaped quotation mark does
    // not end the value. The limit counts such a pair as one; a longer value does not match at all
    // rather than being cut.
    static const QRegularExpression pattern(QStringLiteral(R"re("itemDescription":"((?:[^"\\]|\\.){1,120})")re"));
    const auto match = pattern.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    const auto value = capture(match, 1);
    return value ? normalizeSubtitle(unescapeJSONString(*value)) : std::nullopt;
}

std::optional<QString> subtitleElementReading(const QString &html)
{
    // [\s\S] lets the content run over line breaks, and the lazy count stops at the first closing
    // h2 or p tag.
    static const QRegularExpression pattern(QStringLiteral(R"re(<(?:h2|p)\b[^>]*class="[^"]*subtitle[^"]*"[^>]*>([\s\S]{1,300}?)</(?:h2|p)>)re"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    const auto value = capture(match, 1);
    return value ? normalizeSubtitle(cleanHTMLText(*value)) : std::nullopt;
}

std::optional<QString> subtitleNearNameReading(const QString &html, const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    const auto escaped = escapeJSONString(*name);
    // An empty name must stop here: it would be found at every position and `from` would never
    // move on, so the loop below would not end.
    if (!escaped || escaped->isEmpty())
        return std::nullopt;
    static const QRegularExpression pattern(QStringLiteral(R"re("subtitle":"((?:[^"\\]|\\.){1,120})")re"));
    qsizetype from = 0;
    while (true) {
        const qsizetype at = html.indexOf(*escaped, from, Qt::CaseSensitive);
        if (at < 0)
            return std::nullopt;
        const QString window = html.mid(at, kNameWindow);
        const auto match = pattern.match(window);
        if (match.hasMatch()) {
            const auto value = capture(match, 1);
            const auto candidate = value ? normalizeSubtitle(unescapeJSONString(*value)) : std::nullopt;
            // A "subtitle" that merely repeats the app's name is passed over, and the search goes
            // on from the next place the name occurs.
            if (candidate && *candidate != *name)
                return candidate;
        }
        from = at + escaped->size();
    }
}

std::optional<char32_t> numericReference(QStringView digits)
{
    bool ok = false;
    // Only a small x marks hexadecimal, as in the caller's pattern: "x41" and "65" both give
    // U+0041.
    const bool hex = digits.startsWith(QLatin1Char('x'));
    const qulonglong value = hex ? digits.mid(1).toULongLong(&ok, 16) : digits.toULongLong(&ok, 10);
    if (!ok || value > 0xffffffffULL)
        return std::nullopt;
    // Surrogates and values above U+10FFFF are not characters; the caller then leaves the
    // reference in the text as written.
    if ((value >= 0xd800 && value <= 0xdfff) || value > 0x10ffff)
        return std::nullopt;
    return char32_t(value);
}

} // namespace

std::optional<QString> scrapeSubtitle(const QString &html, const std::optional<QString> &name)
{
    if (auto subtitle = itemDescriptionReading(html))
        return subtitle;
    if (auto subtitle = subtitleElementReading(html))
        return subtitle;
    return subtitleNearNameReading(html, name);
}

QString cleanHTMLText(const QString &text)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression numeric(QStringLiteral("&#(x[0-9a-fA-F]+|[0-9]+);"));
    static const QRegularExpression spaces(QStringLiteral(R"re(\s+)re"));

    QString plain = text;
    // Tags go before references are decoded, so that "&lt;b&gt;" ends as the visible text "<b>"
    // instead of being removed as a tag.
    plain.remove(tags);

    QString decoded;
    decoded.reserve(plain.size());
    qsizetype copied = 0;
    auto it = numeric.globalMatch(plain);
    while (it.hasNext()) {
        const auto match = it.next();
        // Copies the stretch between the previous reference and this one. In "a&#66;c" that is
        // "a", then "B" is added, `copied` becomes 6, and the "c" is added after the loop.
        decoded.append(QStringView(plain).mid(copied, match.capturedStart(0) - copied));
        if (const auto code = numericReference(match.capturedView(1))) {
            const char32_t c = *code;
            decoded.append(QString::fromUcs4(&c, 1));
        } else {
            decoded.append(match.capturedView(0));
        }
        copied = match.capturedEnd(0);
    }
    decoded.append(QStringView(plain).mid(copied));

    // "&amp;" goes last so that "&amp;lt;" stays the text "&lt;" rather than becoming "<".
    decoded.replace(QStringLiteral("&lt;"), QStringLiteral("<"), Qt::CaseInsensitive);
    decoded.replace(QStringLiteral("&gt;"), QStringLiteral(">"), Qt::CaseInsensitive);
    decoded.replace(QStringLiteral("&quot;"), QStringLiteral("\""), Qt::CaseInsensitive);
    decoded.replace(QStringLiteral("&apos;"), QStringLiteral("'"), Qt::CaseInsensitive);
    // Becomes a plain space, so that the collapse below joins it with its neighbours.
    decoded.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "), Qt::CaseInsensitive);
    decoded.replace(QStringLiteral("&amp;"), QStringLiteral("&"), Qt::CaseInsensitive);

    decoded.replace(spaces, QStringLiteral(" "));
    return decoded.trimmed();
}

std::optional<QString> unescapeJSONString(const QString &text)
{
    // Qt's reader lets unknown escapes through; a standard decoder refuses them, and so do we.
    static const QRegularExpression valid(QStringLiteral(R"re(^(?:[^"\\\x00-\x1f]|\\(?:["\\/bfnrt]|u[0-9a-fA-F]{4}))*$)re"));
    if (!valid.match(text).hasMatch())
        return std::nullopt;
    // The pattern has ruled out a bare quotation mark, so the added pair encloses the whole text
    // and the parser sees a single string literal.
    const auto parsed = parseJson(QByteArray("\"") + text.toUtf8() + QByteArray("\""));
    if (!parsed || !parsed->isString())
        return std::nullopt;
    // Text of nothing but white space becomes empty here, which normalizeSubtitle then refuses.
    return parsed->toString().trimmed();
}

std::optional<QString> escapeJSONString(const QString &text)
{
    // The result always holds a value, but it is empty for empty text, so a caller that searches
    // with it has to check for that.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'/':
            out += QStringLiteral("\\/");
            break;
        case u'\b':
            out += QStringLiteral("\\b");
            break;
        case u'\f':
            out += QStringLiteral("\\f");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

std::optional<QString> normalizeSubtitle(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString value = *text;
    value.replace(QChar(0x2018), QLatin1Char('\''));
    value.replace(QChar(0x2019), QLatin1Char('\''));
    value.replace(QChar(0x201c), QLatin1Char('"'));
    value.replace(QChar(0x201d), QLatin1Char('"'));
    // Text over the limit is refused whole, not shortened: 30 characters pass, 31 give nothing.
    if (value.isEmpty() || characterCount(value) > kMaxSubtitleLength)
        return std::nullopt;
    return value;
}

} // namespace velmora
