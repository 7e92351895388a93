/*
 * Paints a preview of an account's overview: a dark header band as a child widget and, below it,
 * one card for each shown app in columns of equal width. paintEvent works out the columns and
 * hands each rectangle to paintGlanceCard, which moves a running y down the card and answers the
 * height it used. The same walk runs without a painter to measure, so whatever moves y has to do
 * so in both passes. Positions are fixed distances in logical pixels, apart from text widths,
 * which come from font metrics.
 */
#include "setup/GlancePreview.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "setup/SetupPreview.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velmora {

namespace {

constexpr qreal kCardPadding = 18;
constexpr qreal kBarsHeight = 120;
constexpr qreal kRowHeight = 20;

// fillPath uses only the colour given here, so the painter's own pen and brush are neither used
// nor changed.
void fillRounded(QPainter &p, const QRectF &rect, qreal radius, const QColor &color)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    p.fillPath(path, color);
}

// A purple square until (and unless) an image from an allowed address is there.
void paintGlanceIcon(QPainter &p, const QRectF &square, const std::optional<QString> &iconUrl)
{
    // The corner radius is a share of the side, so icons of different sizes keep one shape: the
    // card's 34 gives 7.65, the header's 26 gives 5.85.
    fillRounded(p, square, square.width() * 0.225, BrandColor::purple.color());
    if (const auto address = appIconUrl(iconUrl))
        paintAppIcon(p, square, address);
}

// Takes a pointer because the measuring pass of paintGlanceCard has no painter; the call then does
// nothing. Otherwise it leaves its font and pen set on the painter, so later drawing must set its
// own.
void drawText(QPainter *p, const QRectF &rect, int flags, const QString &text, const QFont &font, const QColor &color)
{
    if (!p)
        return;
    p->setFont(font);
    p->setPen(color);
    p->drawText(rect, flags, text);
}

} // namespace

PreviewHeader::PreviewHeader(QWidget *parent)
    : QWidget(parent)
{
    // Mouse events pass through to whatever lies beneath, as if the band weren't there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(SetupPreview::kHeaderHeight);
}

void PreviewHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), BrandColor::ink.color());
    const QRectF icon(20, 34, 26, 26);
    const QIcon appIcon = QApplication::windowIcon();
    // windowIcon() is null when the application has set none; a plain square then holds the place.
    if (appIcon.isNull())
        fillRounded(p, icon, 26 * 0.225, BrandColor::purple.color());
    else
        appIcon.paint(&p, icon.toRect());
    drawText(&p, QRectF(icon.right() + 10, icon.top(), 200, icon.height()), Qt::AlignVCenter | Qt::AlignLeft,
             QStringLiteral("Velmora"), uiFont(15, QFont::DemiBold), Qt::white);

    const QFont caption = uiFont(10, QFont::Medium);
    const QString label = QStringLiteral("This week");
    // Adds 10 on each side of the text, and 4 above and below it in the next line. The size
    // follows the font's metrics, so the capsule fits whatever font is in use.
    const qreal labelWidth = QFontMetricsF(caption).horizontalAdvance(label) + 20;
    const qreal labelHeight = QFontMetricsF(caption).height() + 8;
    // Anchored to the right edge, so it moves with the window's width, and centred on the icon's
    // middle. A radius of half its height makes the ends round.
    const QRectF capsule(width() - 20 - labelWidth, icon.center().y() - labelHeight / 2, labelWidth, labelHeight);
    fillRounded(p, capsule, labelHeight / 2, BrandColor::lightPurple.color());
    drawText(&p, capsule, Qt::AlignCenter, label, caption, BrandColor::ink.color());
}

GlancePreview::GlancePreview(Glance glance, QWidget *parent)
    : QWidget(parent)
    , m_glance(std::move(glance))
    , m_header(new PreviewHeader(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlancePreview::resizeEvent(QResizeEvent *)
{
    // The header is in no layout, so its place is set by hand at each resize.
    m_header->setGeometry(0, 0, width(), SetupPreview::kHeaderHeight);
}

void GlancePreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), RDColor::page.color());
    const QList<GlanceApp> apps = SetupPreview::shownApps(m_glance);
    // Leaves before the division by the number of apps below.
    if (apps.isEmpty())
        return;
    const qreal gap = 16;
    const qreal inset = 20;
    // Takes the two outer margins and the gaps between cards off the width first: at 1000 wide,
    // two apps get (1000 - 40 - 16) / 2 = 472 each.
    const qreal cardWidth = (width() - 2 * inset - gap * (apps.size() - 1)) / apps.size();
    for (qsizetype i = 0; i < apps.size(); ++i) {
        const QRectF area(inset + i * (cardWidth + gap), SetupPreview::kHeaderHeight + inset, cardWidth,
                          height() - SetupPreview::kHeaderHeight - 2 * inset);
        paintGlanceCard(&p, area, apps[i]);
    }
}

// Calls itself once without a painter to learn the height for the background, and that inner call
// skips this step, so it goes no deeper. Only the left, top and width of `area` are used. Three
// keywords give 409 in all: 319 down to the first row, 72 for the rows and 18 of padding below.
qreal paintGlanceCard(QPainter *p, const QRectF &area, const GlanceApp &app)
{
    const QList<GlanceApp::Keyword> keywords = SetupPreview::shownKeywords(app);
    // The card is drawn first, so its height is worked out before anything goes on it.
    if (p) {
        const qreal height = paintGlanceCard(nullptr, area, app);
        QPainterPath card;
        // Moved in by half a pixel, so that the outline, one pixel wide, covers whole pixels
        // instead of blurring over two.
        const QRectF cardRect(area.left() + 0.5, area.top() + 0.5, area.width() - 1, height - 1);
        card.addRoundedRect(cardRect, 14, 14);
        p->fillPath(card, RDColor::card.color());
        QColor separator = RDColor::border.color();
        // Scales the colour's own alpha rather than replacing it, so a border that is already
        // translucent gets fainter still.
        separator.setAlphaF(0.6f * separator.alphaF());
        p->setPen(QPen(separator, 1));
        p->drawPath(card);
    }

    const qreal x = area.left() + kCardPadding;
    const qreal w = area.width() - 2 * kCardPadding;
    qreal y = area.top() + kCardPadding;
    const QColor ink = RDColor::ink.color();
    const QColor secondary = RDColor::secondary.color();
    const QFont caption = uiFont(10);

    if (p)
        paintGlanceIcon(*p, QRectF(x, y, 34, 34), app.iconUrl);
    // The name starts after the icon's 34 and a gap of 10, and is cut to what is left: 392 when w
    // is 436.
    drawText(p, QRectF(x + 44, y, w - 44, 34), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
             elidedLine(QFontMetricsF(uiFont(13, QFont::DemiBold)), app.name, w - 44),
             uiFont(13, QFont::DemiBold), ink);
    y += 34 + 12;

    drawText(p, QRectF(x, y, w, 16), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Downloads, last 7 days"), caption,
             secondary);
    y += 16 + 6;
    const QFont numberFont = uiFont(28, QFont::DemiBold);
    const QString number = Glance::downloadsText(app.last7);
    drawText(p, QRectF(x, y, w, 38), Qt::AlignBottom | Qt::AlignLeft, number, numberFont, ink);
    if (const auto change = Glance::changeText(app.last7, app.prev7)) {
        // The change follows the number directly, so its place depends on the width of the number
        // as drawn.
        const qreal numberWidth = QFontMetricsF(numberFont).horizontalAdvance(number);
        // Both texts sit on one baseline.
        const qreal baseline = y + 38 - QFontMetricsF(numberFont).descent();
        const QFont changeFont = uiFont(12, QFont::Medium);
        // Drawn without the helper, which takes a rectangle; drawText at a point puts the baseline
        // there.
        if (p) {
            p->setFont(changeFont);
            p->setPen(secondary);
            p->drawText(QPointF(x + numberWidth + 8, baseline), *change);
        }
    }
    y += 38 + 6;

    // Days without a count stay in the list as absent values, so each bar's index still leads back
    // to its day.
    QList<std::optional<qint64>> values;
    for (const auto &day : app.downloads)
        values.append(day.downloads);
    const QList<double> heights = Glance::barHeights(values, kBarsHeight);
    if (p && !heights.isEmpty()) {
        const qreal barGap = 3;
        // With w at 436 and 14 values this is (436 - 39) / 14, about 28.4. The floor of 1 keeps a
        // bar visible where the gaps alone would use up the width.
        const qreal barWidth = std::max<qreal>(1, (w - barGap * (heights.size() - 1)) / heights.size());
        QColor empty = isDarkAppearance() ? QColor(255, 255, 255) : QColor(0, 0, 0);
        empty.setAlphaF(0.15f);
        for (qsizetype b = 0; b < heights.size(); ++b) {
            // y grows downwards, so the top is lowered by the part the bar doesn't fill and all
            // bars stand on one line.
            const QRectF bar(x + b * (barWidth + barGap), y + kBarsHeight - heights[b], barWidth, heights[b]);
            // The test is for a value being there, not for its size: a day with 0 downloads still
            // gets the brand colour.
            fillRounded(*p, bar, 2, values[b] ? BrandColor::ube.color() : empty);
        }
    }
    // Moves by the full height even when there are no bars, so the captions stay in place.
    y += kBarsHeight + 6;
    const QFont caption2 = uiFont(9);
    drawText(p, QRectF(x, y, w, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("2 weeks ago"), caption2,
             RDColor::muted.color());
    drawText(p, QRectF(x, y, w, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Yesterday"), caption2,
             RDColor::muted.color());
    y += 14 + 12;

    if (p) {
        p->setPen(QPen(RDColor::border.color(), 1));
        p->drawLine(QPointF(x, y + 0.5), QPointF(x + w, y + 0.5));
    }
    y += 1 + 12;

    drawText(p, QRectF(x, y, w, 16), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Best searches"), caption, secondary);
    y += 16 + 2 + 6;
    const QFont callout = uiFont(12);
    if (keywords.isEmpty()) {
        // 200 is only the room offered for wrapping; y moves by the height the wrapped sentence
        // needs.
        const QRectF bounds(x, y, w, 200);
        const QString empty = QStringLiteral("Your searches show here a day after you add them.");
        const QRectF needed = QFontMetricsF(callout).boundingRect(bounds, Qt::TextWordWrap, empty);
        drawText(p, bounds, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, empty, callout, secondary);
        y += needed.height();
    }
    const QFont rankFont = uiFont(12, QFont::DemiBold, 0, true);
    const QFont markFont = uiFont(10, QFont::DemiBold);
    for (qsizetype k = 0; k < keywords.size(); ++k) {
        // The gap goes between rows only: three rows take 3 * 20 + 2 * 6 = 72.
        if (k > 0)
            y += 6;
        const auto &keyword = keywords[k];
        const auto mark = Glance::changeMark(keyword.change);
        // A row without a mark gives this width back to its search term.
        const qreal markWidth = mark ? QFontMetricsF(markFont).horizontalAdvance(*mark) + 4 : 0;
        drawText(p, QRectF(x, y, 38, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft, Glance::rankText(keyword.rank), rankFont, ink);
        const qreal termWidth = w - 46 - markWidth - 4;
        drawText(p, QRectF(x + 46, y, termWidth, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                 elidedLine(QFontMetricsF(callout), keyword.term, termWidth), callout, ink);
        // Reading keyword.change here relies on changeMark giving no mark when there is no change.
        if (mark)
            drawText(p, QRectF(x, y, w, kRowHeight), Qt::AlignVCenter | Qt::AlignRight, *mark, markFont,
                     *keyword.change > 0 ? BrandColor::green.color() : BrandColor::red.color());
        y += kRowHeight;
    }
    y += kCardPadding;
    return y - area.top();
}

} // namespace velmora
