/*
 * Draws rank moves as arrows on a shared track, climbing ones above slipping ones, with an
 * optional link that shows the full lists. rows() is the single source of the vertical layout:
 * painting, height, badges, clicks and tooltips each ask it afresh, so they agree without a stored
 * copy. After the lists or the show-all flag change, resized() has to fix the height and
 * placeSparks() has to match the badges to the rows. Icons are fetched from painting, and a
 * repaint follows when one arrives.
 */
#include "pages/shared/ranks/RankMovesChart.h"

#include "design/AppIdentity.h"
#include "design/Buttons.h"
#include "design/Fonts.h"
#include "design/KeyedColumn.h"
#include "design/Motion.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "pages/shared/IconImageCache.h"
#include "pages/shared/SmallViews.h"
#include "store/FutureHelpers.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVariantAnimation>

namespace velmora::ranks {

using overview::AppOverviewData;

namespace {

constexpr int kHeaderHeight = 24;
constexpr int kSectionHeight = 28;
constexpr int kMoveHeight = 42;
constexpr int kFooterHeight = 10;
constexpr qreal kSpacing = 16;
constexpr qreal kValueWidth = 100;
constexpr qreal kIconSize = 18;
constexpr qreal kIconGap = 8;
constexpr int kSparkGap = 4;
constexpr int kShowAllMs = 200;

// The badge's id: the search and the rank it entered at (0 without one).
QString sparkId(const AppOverviewData::Move &move)
{
    // The rank is part of the id, so a search that goes from 8 to 5 gets a new badge and loses the
    // old one.
    return move.keywordId + QLatin1Char('|') + QString::number(move.after.value_or(0));
}

} // namespace

RankMovesChart::RankMovesChart(rankmoves::MoveLists lists, Open open, Icon icon, QWidget *parent, IconImageCache *cache)
    : QWidget(parent)
    , m_lists(std::move(lists))
    , m_open(std::move(open))
    , m_icon(std::move(icon))
    , m_cache(cache ? cache : IconImageCache::shared())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_lists.hasMore()) {
        m_more = new RDLink(m_lists.showAllTitle(false), this);
        connect(m_more, &QAbstractButton::clicked, this, &RankMovesChart::toggleShowAll);
    }
    m_grow = new QVariantAnimation(this);
    m_grow->setDuration(kShowAllMs);
    m_grow->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_grow, &QVariantAnimation::valueChanged, this, [this] { resized(); });
    // sizeHint() counts the link, so the height is fixed only after the link has been made. Equal
    // bounds leave a layout no other height to give.
    setMinimumHeight(sizeHint().height());
    setMaximumHeight(sizeHint().height());
    setMouseTracking(true);
    placeSparks();
}

void RankMovesChart::setLists(rankmoves::MoveLists lists)
{
    // Equal lists return before the animation is stopped, so a refresh that changes nothing
    // doesn't cut a running one short.
    if (lists == m_lists)
        return;
    m_lists = std::move(lists);
    // Without this, a later list long enough for the link would open already expanded.
    if (!m_lists.hasMore())
        m_showAll = false;
    if (m_lists.hasMore() && !m_more) {
        m_more = new RDLink(QString(), this);
        connect(m_more, &QAbstractButton::clicked, this, &RankMovesChart::toggleShowAll);
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_more->show();
    } else if (!m_lists.hasMore() && m_more) {
        retireWidget(m_more);
        m_more = nullptr;
    }
    if (m_more)
        m_more->setText(m_lists.showAllTitle(m_showAll));
    // Stopped before resized(), because shownHeight() would otherwise still give the animation's
    // height, which was worked out for the old lists.
    m_grow->stop();
    resized();
    placeSparks();
}

QList<Top10Spark *> RankMovesChart::sparks() const
{
    QList<Top10Spark *> shown;
    // The map holds guarded pointers, so a badge that has been destroyed reads as null and is left
    // out.
    for (const auto &spark : m_sparks) {
        if (spark)
            shown.append(spark);
    }
    return shown;
}

// Works in two passes: the first makes missing badges and moves the ones in place, noting their
// ids; the second retires those whose id was not noted. It is run again on each resize, so it must
// leave existing badges alive.
void RankMovesChart::placeSparks()
{
    // One badge per shown row that entered the top 10, kept while its row is shown.
    QSet<QString> wanted;
    const Columns cols = columns();
    for (const Row &row : rows()) {
        if (row.kind != Row::moveRow || row.move->note != QStringLiteral("entered"))
            continue;
        const QString id = sparkId(*row.move);
        wanted.insert(id);
        // A new id puts a null pointer in the map here, and the reference lets the new badge be
        // stored straight into that entry.
        QPointer<Top10Spark> &spark = m_sparks[id];
        if (!spark) {
            spark = new Top10Spark(id, reduceMotion(), this);
            spark->show();
        }
        const QSize size = spark->sizeHint();
        const qreal left = cols.labelX + (iconUrl(*row.move) ? kIconSize + kIconGap : 0);
        // Centres the badge on the tag's line of text: in a 42 high row, 42 * 3/4 - 2 = 29.5, the
        // middle of the band from 21 to 38 that paintEvent gives the tag.
        spark->setGeometry(int(left), int(row.top + row.height * 3 / 4.0 - 2 - size.height() / 2.0), size.width(), size.height());
    }
    for (auto it = m_sparks.begin(); it != m_sparks.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        retireWidget(it.value());
        it = m_sparks.erase(it);
    }
}

std::optional<QUrl> RankMovesChart::iconUrl(const AppOverviewData::Move &move) const
{
    if (!m_icon)
        return std::nullopt;
    const std::optional<QUrl> url = appIconUrl(m_icon(move));
    // An address that can't be loaded counts as no icon, so the text starts at the left edge
    // instead of beside a placeholder that would never fill.
    if (!url || !IconImageCache::isLoadable(*url))
        return std::nullopt;
    return url;
}

QImage RankMovesChart::iconImage(const QUrl &url)
{
    // Runs during painting, so it returns what is at hand and never waits: first the chart's own
    // images, then the cache, then an empty image while the request is under way.
    if (const auto found = m_icons.constFind(url); found != m_icons.cend())
        return *found;
    if (!m_cache)
        return {};
    if (QImage image = m_cache->cached(url); !image.isNull()) {
        m_icons.insert(url, image);
        return image;
    }
    // A failed load is not asked again by this chart; the placeholder stays.
    if (!m_asked.contains(url)) {
        // Noted before the request is made, so repaints that come while it is pending don't ask
        // again.
        m_asked.insert(url);
        continueOn(m_cache->image(url), this, [this, url](const QImage &image) {
            if (image.isNull())
                return;
            m_icons.insert(url, image);
            update();
        });
    }
    return {};
}

void RankMovesChart::toggleShowAll()
{
    // The rows change at once; the chart's height goes to its new value over a fifth of a second.
    const int from = shownHeight();
    // The starting height is taken before the flag flips, since the flag decides which rows count.
    // In mid-run it is the height of that moment, so a second click turns back without a jump.
    m_showAll = !m_showAll;
    if (m_more)
        m_more->setText(m_lists.showAllTitle(m_showAll));
    m_grow->stop();
    // With reduced motion the animation stays stopped, and resized() below goes straight to the
    // final height.
    if (!reduceMotion()) {
        m_grow->setStartValue(from);
        m_grow->setEndValue(sizeHint().height());
        m_grow->start();
    }
    resized();
    placeSparks();
}

int RankMovesChart::shownHeight() const
{
    // The end value is sizeHint()'s own height, so the two branches meet when the run finishes.
    if (m_grow && m_grow->state() == QAbstractAnimation::Running)
        return m_grow->currentValue().toInt();
    return sizeHint().height();
}

void RankMovesChart::resized()
{
    setMinimumHeight(shownHeight());
    setMaximumHeight(shownHeight());
    // The link's place depends on the shown height, so it follows on each step of the animation.
    placeMore();
    updateGeometry();
    update();
}

// Stacks the rows from the top down, leaving out the section of a side with no moves. Three
// climbing and two slipping moves give 24 + 28 + 3 * 42 + 28 + 2 * 42 + 10 = 300.
QList<RankMovesChart::Row> RankMovesChart::rows() const
{
    QList<Row> rows;
    int top = 0;
    const auto add = [&rows, &top](Row row) {
        // The running top replaces the 0 that each row is given below.
        row.top = top;
        top += row.height;
        rows.append(std::move(row));
    };
    add({ Row::header, 0, kHeaderHeight, {}, true, nullptr });
    for (const bool climbing : { true, false }) {
        const auto &shown = climbing ? m_lists.shownClimbing(m_showAll) : m_lists.shownSlipping(m_showAll);
        if (shown.isEmpty())
            continue;
        add({ Row::section, 0, kSectionHeight,
              rankmoves::sectionTitle(climbing, shown.size(), climbing ? m_lists.climbed : m_lists.slipped), climbing, nullptr });
        for (const auto &move : shown)
            add({ Row::moveRow, 0, kMoveHeight, {}, climbing, &move });
    }
    add({ Row::footer, 0, kFooterHeight, {}, true, nullptr });
    return rows;
}

int RankMovesChart::chartHeight() const
{
    const QList<Row> all = rows();
    // last() needs no check for an empty list, as the header and footer are in it even without
    // moves.
    return all.last().top + all.last().height;
}

QSize RankMovesChart::sizeHint() const
{
    // The 8 is the gap above the link and must match the one in placeMore().
    const int more = m_more ? 8 + m_more->sizeHint().height() : 0;
    return { 480, chartHeight() + more };
}

QSize RankMovesChart::minimumSizeHint() const
{
    // Follows the animated height, whereas sizeHint() gives the one the chart will settle at.
    return { 240, shownHeight() };
}

RankMovesChart::Columns RankMovesChart::columns() const
{
    // Label and track share what the value column and two gaps leave, as 1.1 to 2.3. At a width of
    // 472 that is 340: the label takes 0 to 110, the track 126 to 356 and the value 372 to 472.
    // Below 132 both shrink to nothing.
    const qreal flexible = std::max<qreal>(0, width() - kValueWidth - 2 * kSpacing);
    const qreal labelW = flexible * 1.1 / 3.4;
    const qreal trackW = flexible - labelW;
    return { 0, labelW, labelW + kSpacing, trackW, labelW + trackW + 2 * kSpacing, kValueWidth };
}

void RankMovesChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Columns cols = columns();
    const QList<Row> all = rows();
    const qreal zoneX = cols.trackX + cols.trackW * rankmoves::top10Fraction;
    const qreal zoneW = cols.trackW * (1 - rankmoves::top10Fraction);
    {
        // The top-10 zone: one rounded column from the header to the footer.
        QPainterPath zone;
        zone.addRoundedRect(QRectF(zoneX, 0, zoneW, chartHeight()), 8, 8);
        painter.fillPath(zone, RDColor::secondary.color(0.09));
    }
    const QFont axisFont = uiFont(10.5, QFont::Normal, 0, true);
    for (const Row &row : all) {
        const QRectF label(cols.labelX, row.top, cols.labelW, row.height);
        const QRectF track(cols.trackX, row.top, cols.trackW, row.height);
        const QRectF value(cols.valueX, row.top, cols.valueW, row.height);
        switch (row.kind) {
        case Row::header: {
            painter.setFont(axisFont);
            painter.setPen(RDColor::secondary.color());
            const auto centred = [&painter, &track](qreal x, const QString &text) {
                const QRectF box(track.left() + x - 40, track.top(), 80, track.height());
                painter.drawText(box, Qt::AlignCenter, text);
            };
            // Better ranks lie to the right. The outer labels are centred a little inside the
            // track's ends, so most of their text stays over it.
            centred(16, QStringLiteral("#200"));
            centred(cols.trackW * rankmoves::rank50Fraction, QStringLiteral("#50"));
            centred(cols.trackW - 10, QStringLiteral("#1"));
            painter.setFont(uiFont(10.5, QFont::DemiBold, 0, true));
            painter.setPen(RDColor::ink.color());
            centred(cols.trackW * rankmoves::top10Fraction + 24, QStringLiteral("Top 10"));
            break;
        }
        case Row::section:
            painter.setFont(uiFont(11, QFont::DemiBold, 0.8));
            painter.setPen(RDColor::muted.color());
            painter.drawText(label, Qt::AlignLeft | Qt::AlignBottom, row.title.toUpper());
            break;
        case Row::moveRow: {
            const AppOverviewData::Move &move = *row.move;
            const QColor colour = (row.climbing ? BrandColor::green : BrandColor::red).color();
            const auto tag = rankmoves::moveTag(move.note);
            QRectF text = label;
            if (const auto url = iconUrl(move)) {
                const QRectF square(label.left(), label.center().y() - kIconSize / 2, kIconSize, kIconSize);
                const QImage image = iconImage(*url);
                QPainterPath shape;
                shape.addRoundedRect(square, kIconSize * 0.225, kIconSize * 0.225);
                if (image.isNull()) {
                    painter.fillPath(shape, BrandColor::ube.color(0.15));
                } else {
                    // The clip has to be undone, or the text and arrow that follow would be cut to
                    // the icon's shape.
                    painter.save();
                    painter.setClipPath(shape);
                    painter.setRenderHint(QPainter::SmoothPixmapTransform);
                    painter.drawImage(square, image);
                    painter.restore();
                }
                text.setLeft(square.right() + kIconGap);
            }
            painter.setFont(uiFont(13.5));
            painter.setPen(RDColor::ink.color());
            // With a tag the term keeps to the upper half of the row, 4 to 21, and the tag takes
            // 21 to 38; without one the term is centred in the whole row.
            const QRectF termBox = tag ? text.adjusted(0, 4, 0, -row.height / 2.0) : text;
            painter.drawText(termBox, Qt::AlignLeft | Qt::AlignVCenter,
                             elidedLine(painter.fontMetrics(), move.term, int(std::max<qreal>(0, text.width()))));
            if (tag) {
                painter.setFont(uiFont(10.5));
                painter.setPen(RDColor::secondary.color());
                // An entered row's badge stands before its tag.
                qreal tagLeft = 0;
                if (const auto spark = m_sparks.value(sparkId(move)); spark && move.note == QStringLiteral("entered"))
                    tagLeft = spark->sizeHint().width() + kSparkGap;
                painter.drawText(text.adjusted(tagLeft, row.height / 2.0, 0, -4), Qt::AlignLeft | Qt::AlignVCenter, *tag);
            }
            // The arrow's positions are measured from the track's left edge, which is why it is
            // added to each of them below.
            const rankmoves::Arrow arrow = rankmoves::arrow(move, row.climbing, cols.trackW);
            const qreal y = row.top + row.height / 2.0;
            painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(track.left() + arrow.start, y), QPointF(track.left() + arrow.end, y));
            // Drawn after the line, so the card-coloured inside covers the line's first pixels and
            // leaves an open ring at the start.
            painter.setPen(QPen(colour, 2));
            painter.setBrush(RDColor::card.color());
            painter.drawEllipse(QPointF(track.left() + arrow.start, y), 4, 4);
            const qreal head = track.left() + arrow.headCentre;
            QPainterPath path;
            // The head is 10 long and 12 high around its centre: with head at 100 and pointing
            // right, the base is at 95 and the tip at 105.
            if (arrow.right) {
                path.moveTo(head - 5, y - 6);
                path.lineTo(head + 5, y);
                path.lineTo(head - 5, y + 6);
            } else {
                path.moveTo(head + 5, y - 6);
                path.lineTo(head - 5, y);
                path.lineTo(head + 5, y + 6);
            }
            path.closeSubpath();
            painter.fillPath(path, colour);
            painter.setFont(uiFont(12, QFont::Normal, 0, true));
            painter.setPen(colour);
            painter.drawText(value, Qt::AlignRight | Qt::AlignVCenter,
                             rankmoves::rankText(move.before) + QStringLiteral(" → ") + rankmoves::rankText(move.after));
            break;
        }
        // Draws nothing; the row only lets the top-10 zone run on 10 below the last move.
        case Row::footer:
            break;
        }
    }
}

void RankMovesChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeMore();
    placeSparks();
}

void RankMovesChart::placeMore()
{
    // At rest both terms agree: a chart of 300 with a link 16 high shows 324, and 300 + 8 equals
    // 324 - 16. When it grows to 450, the rows count at once, so the second term wins and the link
    // moves down with the lower edge.
    if (m_more) {
        const QSize size = m_more->sizeHint();
        // While the chart shrinks the link rides its bottom edge.
        const int top = std::min(chartHeight() + 8, shownHeight() - size.height());
        m_more->setGeometry(0, std::max(0, top), size.width(), size.height());
    }
}

void RankMovesChart::mousePressEvent(QMouseEvent *event)
{
    // Other buttons, and a chart without an open function, go to the base class, which ignores the
    // press so that a parent can have it.
    if (event->button() != Qt::LeftButton || !m_open)
        return QWidget::mousePressEvent(event);
    for (const Row &row : rows()) {
        // The lower bound belongs to the row and the upper one to the next, so a press on a shared
        // edge opens one move. The horizontal position doesn't matter.
        if (row.kind == Row::moveRow && event->position().y() >= row.top && event->position().y() < row.top + row.height) {
            m_open(*row.move);
            return;
        }
    }
}

bool RankMovesChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const Columns cols = columns();
        for (const Row &row : rows()) {
            if (row.kind != Row::moveRow || help->pos().y() < row.top || help->pos().y() >= row.top + row.height)
                continue;
            // Left of the track, gap included, the tip gives the term in full, as painting may
            // have elided it; elsewhere in the row it describes the move.
            const bool inLabel = help->pos().x() < cols.trackX;
            QToolTip::showText(help->globalPos(), plainToolTip(inLabel ? row.move->term : rankmoves::moveTooltip(*row.move)), this);
            return true;
        }
        // Hides a tip left from another row once the pointer rests on the header, a section title
        // or the space below.
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace velmora::ranks
