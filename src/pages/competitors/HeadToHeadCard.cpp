/*
 * Builds a card of split bars, one row per pair of an app and a rival, and keeps the row widgets
 * while the data changes. The card's setInput drops repeated pairs, keys each row by its two ids,
 * and either makes a view or feeds the one already there. Each row is a single widget: parts()
 * works out the rectangles from the present width, and painting and tooltips both take them from
 * there. The row's own setInput measures the tag and the line height, which the size hints and
 * parts() rely on, so the constructor calls it.
 */
#include "pages/competitors/HeadToHeadCard.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/CapsuleTag.h"
#include "design/DistinctKey.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/LeadBlockLayout.h"
#include "design/LineText.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/PointToolTip.h"
#include "design/TextLabel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::competitors {

namespace {

constexpr int kSegmentGap = 2;
constexpr int kNameWidth = 300; // the icons, name and tag
constexpr int kNameGap = 8;
constexpr int kColumnGap = 12;
constexpr int kFigureWidth = 70;
constexpr int kAppIconSide = 18;
constexpr int kRivalIconSide = 24;
constexpr int kBarHeight = 20;
// The shortest bar beside the name column; a narrower row puts the name above the bar.
constexpr int kBesideBarMinimum = 60;
constexpr int kStackedLineGap = 6;
// The narrowest stacked row: the icons and a few letters of the name; a short bar and the figure.
constexpr int kStackedMinimum = 200;

CapsuleStyle roleTagStyle()
{
    return tagCapsuleStyle(RDColor::secondary.color());
}

// The swatch holds the DynamicColor itself and asks it for a QColor at each paint, so it shows
// what the colour yields at that moment, not at construction.
QWidget *legendSwatch(DynamicColor colour, double opacity, QWidget *parent)
{
    class Swatch final : public QWidget
    {
    public:
        Swatch(DynamicColor colour, double opacity, QWidget *parent) : QWidget(parent), m_colour(colour), m_opacity(opacity)
        {
            setFixedSize(12, 9);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_colour.color(m_opacity));
            painter.drawRoundedRect(QRectF(rect()), 3, 3);
        }

    private:
        DynamicColor m_colour;
        double m_opacity;
    };
    return new Swatch(colour, opacity, parent);
}

void addLegendItem(OneLineFlow *legend, DynamicColor colour, double opacity, const QString &label)
{
    auto *item = new QWidget(legend);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(legendSwatch(colour, opacity, item));
    auto *text = new TextLabel(label, uiFont(11.5), RDColor::muted, item);
    text->setKeepsIdealWidth(true);
    row->addWidget(text);
    legend->flow()->addWidget(item);
}

// The two segments on the card's scale, "you" from the left edge and "them" after a small gap, each
// with its count when there is room for one.
void paintSplitBar(QPainter &painter, const QRectF &bar, const HeadToHeadRow &row, qint64 scale)
{
    // The font, pen, brush and antialiasing hint all change below; the row goes on drawing with
    // the same painter, so its state is put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The gap is taken off before the widths are shared out, so both segments and the gap fit the
    // bar: a bar 100 wide leaves 98. The floor at 0 covers a bar with no room.
    const qreal available = std::max<qreal>(bar.width() - kSegmentGap, 0);
    const SegmentWidths widths = segmentWidths(row, scale, available);
    painter.setFont(uiFont(11, QFont::DemiBold));
    // Here x counts from the bar's left edge. A segment without width draws nothing, not even its
    // count, and a count below 1 leaves its segment without a number.
    const auto segment = [&](qreal x, qreal w, qint64 count, const QColor &fill, const QColor &text) {
        if (w <= 0)
            return;
        const QRectF r(bar.left() + x, bar.top(), w, bar.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(r, 4, 4);
        if (count >= 1) {
            painter.setPen(text);
            painter.drawText(r, Qt::AlignCenter, plainIntegerText(count));
        }
    };
    segment(0, widths.you, row.youAhead, RDColor::accent.color(), Qt::white);
    // The gap is added only after a visible first segment. With widths of 49 and 49 the second
    // starts at 51; with nothing for "you" it starts at 0, flush with the bar's left edge.
    segment(widths.you + (widths.you > 0 ? kSegmentGap : 0), widths.them, row.themAhead, RDColor::muted.color(0.45), RDColor::ink.color());
    painter.restore();
}

} // namespace

HeadToHeadRowView::HeadToHeadRowView(const HeadToHeadRow &row, qint64 scale, bool severalApps, QWidget *parent)
    : QWidget(parent)
    , m_row(row)
    , m_scale(scale)
    , m_severalApps(severalApps)
    , m_nameFont(uiFont(13))
    , m_figureFont(uiFont(12.5, QFont::DemiBold))
{
    // Its height follows its width: a narrow row takes a second line.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The initialiser list has already stored these values, but this call also derives the tag,
    // the measures and the accessible texts. It needs both fonts set, as the line height comes
    // from them.
    setInput(row, scale, severalApps);
    repaintOnAppIcons(this);
}

void HeadToHeadRowView::setInput(const HeadToHeadRow &row, qint64 scale, bool severalApps)
{
    m_row = row;
    m_scale = scale;
    m_severalApps = severalApps;
    const std::optional<RivalRole> role = roleOf(row.pair.rival.rivalRole);
    QString tag = role ? roleTag(*role) : QString();
    // The tag's capsule and the line's height are measured when the tag changes, not at every width a
    // layout asks about.
    if (tag != m_tag || m_lineHeight == 0) {
        // A first row without a tag equals the empty m_tag, so the text alone would look
        // unchanged; the test for a zero line height still brings it here to be measured.
        m_tag = std::move(tag);
        m_tagSize = m_tag.isEmpty() ? QSize(0, 0) : capsuleSize(m_tag, roleTagStyle());
        m_lineHeight = std::max({ kRivalIconSide, kBarHeight, QFontMetrics(m_nameFont).height(), QFontMetrics(m_figureFont).height(),
                                  m_tagSize.height() });
    }
    setAccessibleName(row.pair.rival.name);
    setAccessibleDescription(row.help());
    updateGeometry();
    update();
}

bool HeadToHeadRowView::stackedAt(int width)
{
    // The sum is 300 + 12 + 60 + 12 + 70 = 454. At 454 the bar beside the name is exactly 60 wide;
    // at 453 the row stacks.
    return width < kNameWidth + kColumnGap + kBesideBarMinimum + kColumnGap + kFigureWidth;
}

QSize HeadToHeadRowView::minimumSizeHint() const
{
    return QSize(kStackedMinimum, m_lineHeight);
}

QSize HeadToHeadRowView::sizeHint() const
{
    // This is 394 wide: the name column, both gaps and the figure, with nothing counted for the
    // bar, which takes whatever width is left over.
    return QSize(kNameWidth + kColumnGap + kColumnGap + kFigureWidth, m_lineHeight);
}

int HeadToHeadRowView::heightForWidth(int width) const
{
    // With a line height of 24, a stacked row is 2 * 24 + 6 = 54 high.
    return stackedAt(width) ? 2 * m_lineHeight + kStackedLineGap : m_lineHeight;
}

HeadToHeadRowView::Parts HeadToHeadRowView::parts() const
{
    const bool stacked = stackedAt(width());
    // Beside the bar, the parts are centred in the widget's real height, which a layout may make
    // larger than one line. Stacked, each line keeps the measured height and the second starts
    // after the gap.
    const int line = stacked ? m_lineHeight : height();
    const int barTop = stacked ? line + kStackedLineGap : 0;
    const auto centred = [line](int x, int top, int width, int height) { return QRect(x, top + (line - height) / 2, width, height); };
    // Stacked, the name's line is the row's whole width.
    const int nameRight = stacked ? width() : kNameWidth;
    Parts parts;
    int x = 0;
    if (m_severalApps) {
        parts.appIcon = centred(x, 0, kAppIconSide, kAppIconSide);
        x += kAppIconSide + kNameGap;
    }
    parts.rivalIcon = centred(x, 0, kRivalIconSide, kRivalIconSide);
    x += kRivalIconSide + kNameGap;
    int nameEnd = nameRight;
    if (!m_tag.isEmpty()) {
        // The tag gives way before the icons do: it shrinks to what is left after them and one
        // gap, down to 0. With both icons x is 58 here, so a tag 60 wide in the 300 column starts
        // at 240 and the name runs from 58 to 232.
        const int tagWidth = std::min(m_tagSize.width(), std::max(nameRight - x - kNameGap, 0));
        parts.tag = centred(nameRight - tagWidth, 0, tagWidth, m_tagSize.height());
        nameEnd = parts.tag.left() - kNameGap;
    }
    const int nameHeight = QFontMetrics(m_nameFont).height();
    parts.name = centred(x, 0, std::max(nameEnd - x, 0), nameHeight);
    const int barLeft = stacked ? 0 : kNameWidth + kColumnGap;
    // The figure keeps to the right edge until the row is too narrow. In a stacked row 200 wide it
    // starts at 130 and the bar gets 118; below 82 it stops at 12 and the bar has no width.
    const int figureLeft = std::max(width() - kFigureWidth, barLeft + kColumnGap);
    parts.bar = centred(barLeft, barTop, std::max(figureLeft - kColumnGap - barLeft, 0), kBarHeight);
    parts.figure = centred(figureLeft, barTop, kFigureWidth, QFontMetrics(m_figureFont).height());
    return parts;
}

QString HeadToHeadRowView::toolTipAt(const QPoint &pos) const
{
    // Uses the same rectangles as the painting, so the two cannot drift apart. Without an app icon
    // its rectangle is null and contains no point, so that test needs no check of m_severalApps.
    const Parts where = parts();
    if (where.appIcon.contains(pos))
        return plainToolTip(m_row.pair.app.name);
    if (where.bar.contains(pos))
        return m_row.help();
    return {};
}

bool HeadToHeadRowView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // The whole row is one widget, so a single QWidget tooltip could not tell the icon from
        // the bar; the text is chosen by the pointer's position.
        return answerPointToolTip(this, help, toolTipAt(help->pos()));
    }
    return QWidget::event(event);
}

void HeadToHeadRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Parts where = parts();
    if (m_severalApps)
        paintAppIcon(painter, QRectF(where.appIcon), appIconUrl(m_row.pair.app.iconUrl));
    paintAppIcon(painter, QRectF(where.rivalIcon), appIconUrl(m_row.pair.rival.iconUrl));
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(RDColor::ink.color());
    drawLineText(painter, QRectF(where.name), Qt::AlignLeft | Qt::AlignVCenter, m_row.pair.rival.name, m_nameFont);
    if (!m_tag.isEmpty())
        paintCapsule(painter, QRectF(where.tag), m_tag, roleTagStyle());
    paintSplitBar(painter, QRectF(where.bar), m_row, m_scale);
    painter.setPen((m_row.good() ? RDColor::good : RDColor::bad).color());
    drawLineText(painter, QRectF(where.figure), Qt::AlignRight | Qt::AlignVCenter, m_row.figure(), m_figureFont);
}

HeadToHeadCard::HeadToHeadCard(const HeadToHead &rows, bool severalApps, QWidget *chips, QWidget *parent) : Card(16, 16, parent)
{
    QVBoxLayout *column = contentLayout();
    column->setSpacing(12);
    auto *header = new QWidget(this);
    header->setToolTip(QStringLiteral("Searches you both rank for, split by who ranks higher on the week's median rank."));
    // The key sits at the end of the title's line, or below the title in a narrow card.
    auto *top = new LeadBlockLayout(10, 0, header);
    top->setContentsMargins(0, 0, 0, 0);
    top->setLeadAtEnd(true);
    auto *title = new TextLabel(QStringLiteral("Head to head"), uiFont(14, QFont::DemiBold), RDColor::ink, header);
    top->addWidget(title);
    top->setBesideFrom(title->sizeHint().width());
    auto *legend = new OneLineFlow(14, header);
    // These colours and opacities repeat the fills in paintSplitBar, accent at full strength and
    // muted at 0.45; change them together or the key no longer matches the bars.
    addLegendItem(legend, RDColor::accent, 1.0, QStringLiteral("You ahead or tied"));
    addLegendItem(legend, RDColor::muted, 0.45, QStringLiteral("Them ahead"));
    top->addWidget(legend);
    column->addWidget(header);
    // The apps' chips take a line of their own under the title, leaving the title and key their room.
    if (chips) {
        // The card becomes the parent of the chips and so deletes them with itself.
        chips->setParent(this);
        column->addWidget(chips);
    }
    auto *holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("rows"));
    auto *rowColumn = new QVBoxLayout(holder);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(12);
    m_none = new TextLabel(QStringLiteral("No shared searches this week"), uiFont(13), RDColor::muted, holder);
    rowColumn->addWidget(m_none);
    m_rows.setPlacer(boxPlacer(rowColumn, 1));
    column->addWidget(holder);
    // Comes last because setInput takes the parent of new rows from m_none and places them through
    // m_rows. m_input is still unset, so even an empty list gets past the equality check and shows
    // the "none" text.
    setInput({ rows, severalApps });
}

void HeadToHeadCard::setInput(const Input &input)
{
    if (m_input == input)
        return;
    m_input = input;
    // A pair listed twice is shown once, in its first place.
    QStringList keys;
    QSet<QString> seen;
    for (const HeadToHeadRow &row : input.rows.rows) {
        // Both ids make the key, so a rival met by two apps has two rows: the pairs A-X, B-X, A-X
        // give two keys, and the last is skipped.
        const QString key = partsKey({ row.pair.app.id, row.pair.rival.id });
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // Tells a new view from a kept one: the constructor has already fed a new view, so only a
        // kept one needs setInput.
        bool made = false;
        HeadToHeadRowView *view = m_rows.ensure(key, [&] {
            made = true;
            return new HeadToHeadRowView(row, input.rows.scale, input.severalApps, m_none->parentWidget());
        });
        if (!made)
            view->setInput(row, input.rows.scale, input.severalApps);
        keys << key;
    }
    m_rows.reconcile(keys);
    m_none->setVisible(keys.isEmpty());
}

HeadToHeadRowView *HeadToHeadCard::row(const QString &appId, const QString &rivalId) const
{
    // The ids must go in the same order as in setInput, the app first, or the key will not match.
    return m_rows.find(partsKey({ appId, rivalId }));
}

} // namespace velmora::competitors
