/*
 * Builds small widgets that turn plain values into finished views, with the text prepared before
 * anything is laid out. Outside text for chips and sentences is cut to a bound, then escaped, then
 * wrapped in coloured spans, and the markup label draws the result. Both colour a rank move by the
 * same test, green when it is good and red otherwise. The info dot keeps its open flag in step
 * with a popup that can also close by itself, and the badges share one process-wide set of ids so
 * that their animation does not repeat.
 */
#include "pages/shared/SmallViews.h"

#include <cmath>

#include "design/Appearance.h"
#include "design/CapsuleTag.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/WidgetColours.h"
#include "pages/shared/RankMove.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Writes the colour with its alpha, which QColor::name() leaves out by default; a half-transparent
// tint has to reach the markup as such, so opaque red becomes "rgba(255,0,0,1)".
QString cssColour(const QColor &colour)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alphaF());
}

QLabel *symbolLabel(const QString &symbol, qreal pixelSize, DynamicColor colour, double opacity, QWidget *parent)
{
    auto *label = new QLabel(parent);
    const auto codepoint = symbolCodepoint(symbol);
    label->setFont(symbolFont(pixelSize));
    // A symbol without a codepoint falls back to a bullet, so the label is not left empty.
    label->setText(codepoint ? QString(QChar(*codepoint)) : QStringLiteral("\u2022"));
    setWidgetColour(label, QPalette::WindowText, colour, opacity);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The set lives in a function-local static: it is created on first use and outlives every badge,
// so a page that is built again does not animate the same ids again.
QSet<QString> &bounced()
{
    static QSet<QString> ids;
    return ids;
}

} // namespace

EmptyState::EmptyState(const QString &title, const QString &detail, const QString &symbol, std::optional<Action> action,
                       QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    // This stretch and the one at the end share the spare height, which keeps the column
    // vertically centred.
    layout->addStretch();
    layout->addWidget(symbolLabel(symbol, 34, BrandColor::ube, 0.7, this), 0, Qt::AlignHCenter);
    auto *headline = new QLabel(title, this);
    headline->setTextFormat(Qt::PlainText);
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    layout->addWidget(headline, 0, Qt::AlignHCenter);
    auto *explanation = new QLabel(detail, this);
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignCenter);
    explanation->setMaximumWidth(420);
    explanation->setForegroundRole(QPalette::PlaceholderText);
    // Centred by stretches, not by an item alignment: an aligned item is laid out at its preferred
    // width while the column asks its height for the full width, which cut the second line off.
    auto *explanationRow = new QHBoxLayout;
    explanationRow->addStretch();
    // Only the text has a stretch factor, so it takes the width first, up to its maximum of 420;
    // the side stretches split the rest. In a row of 600 that leaves about 90 on either side.
    explanationRow->addWidget(explanation, 1);
    explanationRow->addStretch();
    layout->addLayout(explanationRow);
    if (action) {
        layout->addSpacing(6);
        auto *button = new QPushButton(action->title, this);
        button->setDefault(true);
        // The handler is copied into the connection because the action parameter is gone by the
        // time of a click. It is tested first, since calling an empty std::function throws.
        connect(button, &QPushButton::clicked, this, [run = action->run] {
            if (run)
                run();
        });
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
    setMinimumHeight(280);
}

InfoDot::InfoDot(const QString &text, bool onInk, QWidget *parent)
    : QToolButton(parent)
    , m_text(text)
    , m_onInk(onInk)
{
    setAutoRaise(true);
    const auto codepoint = symbolCodepoint(QStringLiteral("info.circle"));
    setFont(symbolFont(11.5));
    setText(codepoint ? QString(QChar(*codepoint)) : QStringLiteral("i"));
    setToolTip(plainToolTip(text));
    setAccessibleName(tr("About this"));
    QPalette colours = palette();
    // On ink the glyph is white at alpha 147 (0.58 * 255, cut to an integer); elsewhere it takes
    // the palette's placeholder colour as it is at construction.
    colours.setColor(QPalette::ButtonText, onInk ? QColor(255, 255, 255, int(0.58 * 255)) : colours.color(QPalette::PlaceholderText));
    setPalette(colours);
    connect(this, &QToolButton::clicked, this, [this] { setOpen(!m_open); });
}

InfoDot::~InfoDot()
{
    // An open popup goes with the dot; its farewell must not reach a dot that is half destroyed.
    if (m_popup)
        disconnect(m_popup, nullptr, this, nullptr);
}

void InfoDot::setInfoText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setToolTip(plainToolTip(text));
    // With no popup the cast gives null, and the stored text is enough: the next opening reads it.
    // An open popup has a fixed width, so adjustSize() fits its height to the new text.
    if (auto *popup = qobject_cast<QLabel *>(m_popup)) {
        popup->setText(text);
        popup->adjustSize();
    }
}

// Opens or closes the popup; asking for the state already held does nothing, so a second popup is
// not stacked on the first.
void InfoDot::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    if (!open) {
        if (m_popup)
            m_popup->close();
        return;
    }
    auto *popup = new QLabel(m_text, this, Qt::Popup);
    // Closing must also delete the popup, because the handler for its destruction is what resets
    // the dot's state.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setTextFormat(Qt::PlainText);
    popup->setWordWrap(true);
    popup->setFixedWidth(300);
    popup->setContentsMargins(14, 14, 14, 14);
    popup->adjustSize();
    // A popup also closes on a click outside it, without passing through setOpen(). Resetting both
    // members here keeps the next click from trying to close a popup that is gone.
    connect(popup, &QObject::destroyed, this, [this] {
        m_popup = nullptr;
        m_open = false;
    });
    m_popup = popup;
    // Centres the 300 wide popup on the dot, with its bottom at the dot's top edge. For a dot 20
    // wide, x is 10 - 150 = -140, so the popup runs from -140 to 160 around the dot's middle at
    // 10.
    popup->move(mapToGlobal(QPoint(width() / 2 - 150, -popup->height())));
    popup->show();
}

SearchChip::SearchChip(const QString &term, std::optional<qint64> before, std::optional<qint64> after, QWidget *parent)
    : MarkupLabel(html(term, before, after), parent)
{
    setWordWrap(false);
    // Leaves room between the text and the rounded ends of the capsule that paintEvent() draws
    // over the whole widget.
    setContentsMargins(7, 3, 7, 3);
    // The inherited font may be sized in pixels (its point size then reads -1).
    QFont caption = font();
    // The size is scaled in the unit the font was given in: 13 pt becomes 11.05 pt, while 13 px is
    // rounded to 11 px because pixel sizes are whole numbers.
    if (caption.pointSizeF() > 0)
        caption.setPointSizeF(caption.pointSizeF() * 0.85);
    else if (caption.pixelSize() > 0)
        caption.setPixelSize(std::max(1, int(std::lround(caption.pixelSize() * 0.85))));
    setFont(caption);
}

QString SearchChip::html(const QString &term, std::optional<qint64> before, std::optional<qint64> after)
{
    // The term is the user's or the store's text: a label lays out rich text whole, so it is cut first.
    QString text = boundedText(term).toHtmlEscaped();
    // One known rank is enough to show a move; with neither, the chip holds the term alone.
    if (before || after) {
        const QColor colour = rankMoveIsGood(before, after) ? BrandColor::green.color() : BrandColor::red.color();
        // Both values go into one arg() call, which fills the places in a single pass, so a
        // percent sign followed by a digit in the move text is not taken for a place.
        text += QStringLiteral("&nbsp;&nbsp;<span style=\"color:%1; font-variant-numeric: tabular-nums\">%2</span>")
                    .arg(cssColour(colour), rankMoveText(before, after, MissingRank::NotRanked).toHtmlEscaped());
    }
    return QStringLiteral("<span style=\"white-space:nowrap\">%1</span>").arg(text);
}

void SearchChip::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the antialiased edge inside the widget.
        paintCapsule(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), BrandColor::ube.color(0.1));
    }
    MarkupLabel::paintEvent(event);
}

Top10Spark::Top10Spark(const QString &id, bool reduceMotion, QWidget *parent)
    : QLabel(parent)
    , m_id(id)
    , m_reduceMotion(reduceMotion)
{
    const auto codepoint = symbolCodepoint(QStringLiteral("sparkles"));
    setFont(symbolFont(11));
    setText(codepoint ? QString(QChar(*codepoint)) : QStringLiteral("\u2726"));
    setWidgetColour(this, QPalette::WindowText, BrandColor::green);
    setAccessibleName(tr("New in the top 10"));
}

const QSet<QString> &Top10Spark::bouncedIds()
{
    return bounced();
}

// Starts the bounce a quarter of a second after the badge appears, unless motion is reduced or the
// id has had its turn.
void Top10Spark::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    if (m_reduceMotion || bounced().contains(m_id))
        return;
    QTimer::singleShot(250, this, [this] {
        // Checked again after the delay: the badge may have been hidden, or another badge with the
        // same id may have bounced meanwhile. The id is recorded only when the move really starts,
        // so a badge hidden too early can still bounce later.
        if (!isVisible() || bounced().contains(m_id))
            return;
        bounced().insert(m_id);
        ++m_bounces;
        // One short lift and back: the badge's single bounce.
        const QPoint home = pos();
        move(home - QPoint(0, 3));
        QTimer::singleShot(160, this, [this, home] { move(home); });
    });
}

namespace TermText {

QString html(const QList<Part> &parts, bool onInk, double size, int weight)
{
    QString out = QStringLiteral("<span style=\"font-size:%1pt; font-weight:%2\">").arg(size).arg(weight);
    const QColor highlight = onInk ? QColor(255, 255, 255, int(0.14 * 255)) : BrandColor::ube.color(0.12);
    // Outside text is laid out up to the kit's bound: past it the sentence ends in an ellipsis.
    qsizetype room = kLongestShownText;
    for (const Part &part : parts) {
        // The room is checked before a part, not within it: with 10 left, a part costing 40 is
        // still written and the next one becomes the ellipsis. Leaving the loop still reaches the
        // closing tag.
        if (room <= 0) {
            out += QStringLiteral("\u2026");
            break;
        }
        // Cut before escaping, so the cut cannot fall inside an entity such as "&amp;".
        const QString text = boundedText(part.text);
        room -= shownTextCost(text);
        if (!part.term) {
            out += text.toHtmlEscaped();
            continue;
        }
        QString term = text;
        term.replace(QLatin1Char(' '), QChar(0x00A0));
        // The narrow no-break spaces lie inside the highlighted span, so the background reaches a
        // little past the word on both sides.
        term = QStringLiteral("\u202F") + term + QStringLiteral("\u202F");
        out += QStringLiteral("<span style=\"font-weight:600; background-color:%1\">%2</span>")
                   .arg(cssColour(highlight), term.toHtmlEscaped());
        if (part.before || part.after) {
            const QColor colour = rankMoveIsGood(part.before, part.after) ? BrandColor::green.color() : BrandColor::red.color();
            // The first arg() fills the size, 11.5 for a sentence of 13, and the second fills the
            // two places left. A missing rank is passed on as a dash here, where the chip asks for
            // the not-ranked wording.
            out += QStringLiteral(" <span style=\"font-size:%1pt; font-weight:500; color:%2\">%3</span>")
                       .arg(size - 1.5)
                       .arg(cssColour(colour), rankMoveText(part.before, part.after, MissingRank::Dash).toHtmlEscaped());
        }
    }
    return out + QStringLiteral("</span>");
}

MarkupLabel *painted(const QList<Part> &parts, bool onInk, double size, int weight, QWidget *parent)
{
    auto *label = new MarkupLabel(html(parts, onInk, size, weight), parent);
    // The term highlight is a palette colour: the sentence is written again in the new appearance.
    QObject::connect(&AppearanceManager::instance(), &AppearanceManager::appearanceChanged, label,
                     [label, parts, onInk, size, weight] { label->setMarkup(html(parts, onInk, size, weight)); });
    return label;
}

} // namespace TermText

} // namespace velmora
