#include "pages/competitors/AlsoTrackedGrid.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/CapsuleTag.h"
#include "design/CardPainter.h"
#include "design/Fonts.h"
#include "design/MarkerDot.h"
#include "design/PaintedTargets.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/PointToolTip.h"
#include "design/Symbols.h"
#include "pages/competitors/RivalMenu.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace velmora::competitors {

namespace {

constexpr int kGridColumnWidth = 300;
constexpr int kGridSpacing = 12;
constexpr int kTrackedPadding = 14 + kCardShadowMargin;
constexpr int kTrackedRowSpacing = 10;
constexpr int kTrackedNameGap = 10 + 6 + 10; // the row's spacing on both sides of a 6-wide gap
constexpr int kOwnerIconSide = 18;
constexpr int kTrackedIconSide = 34;
constexpr int kWeekSpacing = 6;
constexpr int kChipSpacing = 4;
constexpr int kBadgeDot = 13;
constexpr int kTrackedChipsEachWay = 2;

struct TrackedFonts
{
    QFont name = uiFont(13, QFont::DemiBold);
    QFont badge = uiFont(11, QFont::Medium);
    QFont caption = uiFont(11);
    QFont figure = uiFont(11, QFont::Bold);
};

const TrackedFonts &trackedFonts()
{
    static const TrackedFonts fonts;
    return fonts;
}

// The chips' widths in `available`: each its natural width while they fit; otherwise the narrow ones keep
// theirs and the wide ones share what is left equally, as a row of shrinking widgets would.
std::vector<int> fittedChipWidths(std::vector<int> natural, int available)
{
    const int spacing = natural.empty() ? 0 : int(natural.size() - 1) * kChipSpacing;
    int room = std::max(available - spacing, 0);
    if (std::accumulate(natural.begin(), natural.end(), 0) <= room)
        return natural;
    std::vector<std::size_t> order(natural.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return natural[a] < natural[b]; });
    std::size_t left = natural.size();
    for (const std::size_t i : order) {
        const int share = room / int(left);
        natural[i] = std::min(natural[i], share);
        room -= natural[i];
        --left;
    }
    return natural;
}

// Where the release badge's text goes, right of its dot.
QRectF trackedBadgeTextRect(const QRectF &badge)
{
    return QRectF(badge.left() + 3 + kBadgeDot + 5, badge.top(), badge.width() - (3 + kBadgeDot + 5 + 8), badge.height());
}

int trackedChipHeight()
{
    return passChipSize(QString()).height();
}

const QString &theirRanksText()
{
    static const QString text = QStringLiteral("Their ranks");
    return text;
}

QFont openLinkFont()
{
    return uiFont(13, QFont::Medium);
}

// The "Their ranks ›" link: its text, a 3-wide gap and a 10-wide chevron.
QSize openLinkSize()
{
    const QFontMetricsF metrics(openLinkFont());
    return QSize(qCeil(metrics.horizontalAdvance(theirRanksText()) + 3 + 10), qCeil(metrics.height()));
}

constexpr QSize kMoreButtonSize(24, 24);

// Where the focus ring of a painted control goes: around it, inside the card's padding.
QRectF focusRingRect(const QRect &control)
{
    return QRectF(control).adjusted(-3, -2, 3, 2);
}

} // namespace

AlsoTrackedGrid::AlsoTrackedGrid(OpenCompetitor open, const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_open(std::move(open))
    , m_context(context)
    , m_targets(new PaintedTargets(this, [this](const PaintedTarget &target, QPoint at) { pressed(target.key, at); }))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    repaintOnAppIcons(this);
    connect(m_targets, &PaintedTargets::changed, this, qOverload<>(&QWidget::update));
}

AlsoTrackedGrid::AlsoTrackedGrid(const QList<RivalPair> &pairs, bool severalApps, OpenCompetitor open, const PageContext &context,
                                 QWidget *parent)
    : AlsoTrackedGrid(std::move(open), context, parent)
{
    setInput({ pairs, severalApps });
}

QString AlsoTrackedGrid::cardKey(const RivalPair &pair)
{
    return pair.app.id + QLatin1Char('/') + pair.rival.id;
}

void AlsoTrackedGrid::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    std::vector<int> heightsBefore;
    for (const Card &card : m_cards)
        heightsBefore.push_back(card.height);
    m_cards.clear();
    m_cards.reserve(std::size_t(input.pairs.size()));
    const TrackedFonts &fonts = trackedFonts();
    for (const RivalPair &pair : input.pairs) {
        Card card;
        card.pair = pair;
        card.showsOwner = input.severalApps;
        if (pair.week) {
            const OverviewRivals::Rival &week = *pair.week;
            if (week.update) {
                card.shipped = shippedText(*week.update);
                card.shippedWidth = QFontMetrics(fonts.badge).horizontalAdvance(card.shipped);
            }
            card.ahead.before = QStringLiteral("Ahead of you on ");
            card.ahead.count = plainIntegerText(week.ahead);
            card.ahead.after = QStringLiteral(" of ") + plainIntegerText(week.shared) + QStringLiteral(" shared searches");
            const QFontMetrics plain(fonts.caption);
            card.ahead.widths = { plain.horizontalAdvance(card.ahead.before), QFontMetrics(fonts.figure).horizontalAdvance(card.ahead.count),
                                  plain.horizontalAdvance(card.ahead.after) };
            for (const auto &[movers, up] : { std::pair { week.passedYou, false }, std::pair { week.youPassed, true } }) {
                if (!movers)
                    continue;
                for (qsizetype i = 0; i < std::min<qsizetype>(movers->size(), kTrackedChipsEachWay); ++i) {
                    const QString &term = movers->at(i).term;
                    card.chips.push_back(Chip { term, up, plainToolTip(passHelp(movers->at(i), up)), passChipSize(term).width(), term });
                }
            }
        }
        // A card is as tall at every width: its rows do not wrap. Measured once here, not at every ask.
        card.height = cardParts(card, QRect(0, 0, kGridColumnWidth, 0)).card.height();
        m_cards.push_back(std::move(card));
    }
    std::vector<int> heightsAfter;
    for (const Card &card : m_cards)
        heightsAfter.push_back(card.height);
    // Cards of the same heights keep the grid's height: only a repaint is due.
    if (heightsAfter != heightsBefore)
        updateGeometry();
    if (width() > 0)
        layoutCards();
    else
        m_laidOutWidth = -1;
    update();
}

int AlsoTrackedGrid::cardHeight(const Card &card) const
{
    return card.height;
}

AlsoTrackedGrid::Parts AlsoTrackedGrid::cardParts(const Card &card, const QRect &cell) const
{
    const TrackedFonts &fonts = trackedFonts();
    const QFontMetrics caption(fonts.caption);
    Parts parts;
    const int left = cell.left() + kTrackedPadding;
    const int right = cell.right() + 1 - kTrackedPadding;
    const int width = std::max(right - left, 0);
    int y = cell.top() + kTrackedPadding;

    const QSize openSize = openLinkSize();
    const QSize moreSize = kMoreButtonSize;
    const int rowHeight = std::max({ kTrackedIconSide, card.showsOwner ? kOwnerIconSide : 0, QFontMetrics(fonts.name).height(), openSize.height(),
                                     moreSize.height() });
    const auto centred = [&](int x, int w, int h) { return QRect(x, y + (rowHeight - h) / 2, w, h); };
    int x = left;
    if (card.showsOwner) {
        parts.ownerIcon = centred(x, kOwnerIconSide, kOwnerIconSide);
        x += kOwnerIconSide + kTrackedRowSpacing;
    }
    parts.icon = centred(x, kTrackedIconSide, kTrackedIconSide);
    x += kTrackedIconSide + kTrackedRowSpacing;
    parts.more = centred(right - moreSize.width(), moreSize.width(), moreSize.height());
    parts.open = centred(parts.more.left() - kTrackedRowSpacing - openSize.width(), openSize.width(), openSize.height());
    parts.name = centred(x, std::max(parts.open.left() - kTrackedNameGap - x, 0), QFontMetrics(fonts.name).height());
    y += rowHeight;

    if (const std::optional<OverviewRivals::Rival> &week = card.pair.week) {
        y += 8;
        if (!card.shipped.isEmpty()) {
            const int textWidth = card.shippedWidth + 2;
            const int height = std::max(kBadgeDot, QFontMetrics(fonts.badge).height()) + 4;
            parts.badge = QRect(left, y, std::min(3 + kBadgeDot + 5 + textWidth + 8, width), height);
            y += height + kWeekSpacing;
        }
        if (week->shared < 1) {
            parts.quiet = QRect(left, y, width, caption.height());
            y += caption.height();
        } else {
            parts.bar = QRect(left, y, width, 6);
            y += 6 + kWeekSpacing;
            parts.line = QRect(left, y, width, caption.height());
            y += caption.height();
        }
        if (!card.chips.empty()) {
            y += kWeekSpacing;
            std::vector<int> natural;
            for (const Chip &chip : card.chips)
                natural.push_back(chip.natural);
            const std::vector<int> widths = fittedChipWidths(natural, width);
            const int height = trackedChipHeight();
            int chipX = left;
            for (const int w : widths) {
                parts.chips.emplace_back(chipX, y, w, height);
                chipX += w + kChipSpacing;
            }
            y += height;
        }
    }
    parts.card = QRect(cell.left(), cell.top(), cell.width(), y + kTrackedPadding - cell.top());
    return parts;
}

int AlsoTrackedGrid::heightForWidth(int width) const
{
    const AdaptiveColumns columns = adaptiveColumns(width, kGridColumnWidth, kGridSpacing);
    std::vector<QSizeF> sizes;
    sizes.reserve(m_cards.size());
    for (const Card &card : m_cards)
        sizes.emplace_back(columns.width, cardHeight(card));
    return qCeil(adaptiveGridHeight(columns, kGridSpacing, sizes));
}

QSize AlsoTrackedGrid::sizeHint() const
{
    return QSize(kGridColumnWidth, heightForWidth(kGridColumnWidth));
}

QSize AlsoTrackedGrid::minimumSizeHint() const
{
    return QSize(kGridColumnWidth, 0);
}

void AlsoTrackedGrid::layoutCards()
{
    m_laidOutWidth = width();
    const AdaptiveColumns columns = adaptiveColumns(width(), kGridColumnWidth, kGridSpacing);
    std::vector<QSizeF> sizes;
    sizes.reserve(m_cards.size());
    for (const Card &card : m_cards)
        sizes.emplace_back(columns.width, cardHeight(card));
    const std::vector<QRectF> cells = adaptiveGridCells(columns, kGridSpacing, kGridSpacing, sizes);
    const QFontMetrics nameMetrics(trackedFonts().name);
    const QFontMetrics badgeMetrics(trackedFonts().badge);
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        Card &card = m_cards[i];
        card.parts = cardParts(card, cells[i].toRect());
        card.shownName = elidedLine(nameMetrics, card.pair.rival.name, card.parts.name.width());
        // Terms and the release badge are cut to their laid-out widths here, once, rather than at every paint.
        for (std::size_t c = 0; c < card.chips.size() && c < card.parts.chips.size(); ++c)
            card.chips[c].shown = passChipShownTerm(card.chips[c].term, card.parts.chips[c].width());
        if (!card.parts.badge.isNull())
            card.shownShipped = elidedLine(badgeMetrics, card.shipped, int(trackedBadgeTextRect(QRectF(card.parts.badge)).width()));
    }
    std::vector<PaintedTarget> targets;
    targets.reserve(m_cards.size() * 3);
    for (const Card &card : m_cards) {
        const QString key = cardKey(card.pair);
        if (card.showsOwner)
            targets.push_back({ key + QStringLiteral("/owner"), card.parts.ownerIcon, card.pair.app.name, plainToolTip(card.pair.app.name),
                                QAccessible::Graphic, false });
        targets.push_back({ key + QStringLiteral("/open"), card.parts.open, theirRanksText(),
                            plainToolTip(QStringLiteral("See how ") + card.pair.rival.name + QStringLiteral(" ranks on your keywords")),
                            QAccessible::Link, true });
        targets.push_back({ key + QStringLiteral("/more"), card.parts.more, card.pair.rival.name + QStringLiteral(" options"),
                            QStringLiteral("App Store page, Not a rival, Remove"), QAccessible::ButtonMenu, true });
    }
    m_targets->setTargets(std::move(targets));
}

void AlsoTrackedGrid::pressed(const QString &key, QPoint at)
{
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        const QString card = cardKey(m_cards[i].pair);
        if (key == card + QStringLiteral("/open")) {
            if (m_open)
                m_open(m_cards[i].pair.rival);
            return;
        }
        if (key == card + QStringLiteral("/more")) {
            openMenu(qsizetype(i), at);
            return;
        }
    }
}

QMenu *AlsoTrackedGrid::openMenu(qsizetype card, QPoint globalPos)
{
    if (m_menu)
        m_menu->close();
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillRivalMenu(menu, m_cards.at(std::size_t(card)).pair.rival, m_context, this);
    m_menu = menu;
    menu->popup(globalPos);
    return menu;
}

void AlsoTrackedGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutCards();
}

qsizetype AlsoTrackedGrid::cardAt(const QPoint &pos) const
{
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        if (cardPanelRect(QRectF(m_cards[i].parts.card)).contains(pos))
            return qsizetype(i);
    }
    return -1;
}

QString AlsoTrackedGrid::toolTipAt(const QPoint &pos) const
{
    const qsizetype at = cardAt(pos);
    if (at < 0)
        return {};
    const Card &card = m_cards[std::size_t(at)];
    if (card.parts.bar.contains(pos))
        return aheadBarHelp(*card.pair.week);
    for (std::size_t i = 0; i < card.parts.chips.size(); ++i) {
        if (card.parts.chips[i].contains(pos))
            return card.chips[i].help;
    }
    return {};
}

bool AlsoTrackedGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        return answerPointToolTip(this, help, toolTipAt(help->pos()));
    }
    return QWidget::event(event);
}

void AlsoTrackedGrid::contextMenuEvent(QContextMenuEvent *event)
{
    const qsizetype at = cardAt(event->pos());
    if (at < 0) {
        event->ignore();
        return;
    }
    openMenu(at, event->globalPos());
}

void AlsoTrackedGrid::paintWeek(QPainter &painter, const Card &card) const
{
    const TrackedFonts &fonts = trackedFonts();
    const OverviewRivals::Rival &week = *card.pair.week;
    const Parts &parts = card.parts;
    if (!parts.badge.isNull()) {
        const QRectF badge(parts.badge);
        paintCapsule(painter, badge, RDColor::track.color());
        paintMarkerDot(painter, QRectF(badge.left() + 3, badge.top() + (badge.height() - kBadgeDot) / 2, kBadgeDot, kBadgeDot),
                       QStringLiteral("sparkles"), RDColor::muted.color(), RDColor::card.color());
        const QRectF text = trackedBadgeTextRect(badge);
        painter.setFont(fonts.badge);
        painter.setPen(RDColor::secondary.color());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, card.shownShipped);
    }
    painter.setFont(fonts.caption);
    if (!parts.quiet.isNull()) {
        painter.setPen(RDColor::muted.color());
        painter.drawText(parts.quiet, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("No shared searches this week"));
    }
    if (!parts.bar.isNull()) {
        paintAheadBar(painter, QRectF(parts.bar), aheadFraction(week));
        // "Ahead of you on N of M shared searches", the competitor's count in the text colour and bold.
        qreal x = parts.line.left();
        const auto run = [&](const QString &text, int width, const QFont &font, const QColor &colour) {
            painter.setFont(font);
            painter.setPen(colour);
            painter.drawText(QRectF(x, parts.line.top(), width + 1, parts.line.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            x += width;
        };
        run(card.ahead.before, card.ahead.widths[0], fonts.caption, RDColor::secondary.color());
        run(card.ahead.count, card.ahead.widths[1], fonts.figure, RDColor::ink.color());
        run(card.ahead.after, card.ahead.widths[2], fonts.caption, RDColor::secondary.color());
    }
    for (std::size_t i = 0; i < card.chips.size() && i < parts.chips.size(); ++i)
        paintShownPassChip(painter, QRectF(parts.chips[i]), card.chips[i].shown, card.chips[i].up);
}

void AlsoTrackedGrid::paintControls(QPainter &painter, const Card &card) const
{
    const Parts &parts = card.parts;
    if (card.showsOwner)
        paintAppIcon(painter, QRectF(parts.ownerIcon), appIconUrl(card.pair.app.iconUrl));
    const QString key = cardKey(card.pair);
    const std::optional<QString> focused = m_targets->focusRing();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // "Their ranks ›" in the accent colour, a little lighter under the pointer.
    const QColor link = RDColor::accent.color(m_targets->hovered() == key + QStringLiteral("/open") ? 0.8 : 1.0);
    painter.setPen(link);
    painter.setFont(openLinkFont());
    const qreal textWidth = QFontMetricsF(painter.font()).horizontalAdvance(theirRanksText());
    const QRectF open(parts.open);
    painter.drawText(QRectF(open.left(), open.top(), textWidth + 1, open.height()), Qt::AlignLeft | Qt::AlignVCenter, theirRanksText());
    drawSymbol(painter, QStringLiteral("chevron.right"), QRectF(open.left() + textWidth + 3, open.top(), 10, open.height()), 10, link);
    drawSymbol(painter, QStringLiteral("ellipsis"), QRectF(parts.more), 14, RDColor::secondary.color());
    for (const auto &[suffix, rect] : { std::pair { QStringLiteral("/open"), parts.open }, std::pair { QStringLiteral("/more"), parts.more } }) {
        if (focused != key + suffix)
            continue;
        painter.setPen(QPen(RDColor::accent.color(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(focusRingRect(rect), 5, 5);
    }
    painter.restore();
}

void AlsoTrackedGrid::paintEvent(QPaintEvent *event)
{
    if (m_laidOutWidth != width())
        layoutCards();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const TrackedFonts &fonts = trackedFonts();
    const CardLook look = restingCardLook(16);
    for (const Card &card : m_cards) {
        if (!event->rect().intersects(card.parts.card))
            continue;
        paintCachedCard(painter, card.parts.card, look);
        paintAppIcon(painter, QRectF(card.parts.icon), appIconUrl(card.pair.rival.iconUrl));
        painter.setFont(fonts.name);
        painter.setPen(RDColor::ink.color());
        painter.drawText(card.parts.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, card.shownName);
        if (card.pair.week)
            paintWeek(painter, card);
        paintControls(painter, card);
    }
}

} // namespace velmora::competitors
