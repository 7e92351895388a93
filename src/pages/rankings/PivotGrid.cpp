#include "pages/rankings/PivotGrid.h"

#include "design/AppViews.h"
#include "design/Fonts.h"
#include "design/LineText.h"
#include "design/MarkerDot.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "pages/rankings/RankCells.h"
#include "pages/rankings/RankPopovers.h"
#include "pages/shared/search/DemandDots.h"
#include "pages/shared/search/DifficultyTag.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::rankings {

namespace {

using GridRow = RankingsData::Row;

enum class PaneKind { left, days, right };

struct PivotColumn
{
    QString title;
    std::optional<QString> subtitle;
    SortKey key;
    int width;
    Qt::Alignment align;
    QString tooltip;
    enum Cell { term, demand, difficulty, now, change, trend } cell;
};

QList<PivotColumn> pivotColumns(const PivotGrid &grid, PaneKind kind)
{
    const PivotInput &in = grid.input();
    QList<PivotColumn> columns;
    if (kind == PaneKind::left) {
        columns.append({ QStringLiteral("Search"), std::nullopt, SortKey::term, grid.termWidth(), Qt::AlignLeft,
                         QStringLiteral("Sort A to Z"), PivotColumn::term });
        if (grid.hasScores()) {
            columns.append({ QStringLiteral("Demand"), std::nullopt, SortKey::demand, 62, Qt::AlignLeft,
                             QStringLiteral("How often it's searched, from how early Apple's autocomplete suggests it. "
                                            "Sort most searched first"),
                             PivotColumn::demand });
            columns.append({ QStringLiteral("Difficulty"), std::nullopt, SortKey::difficulty, 74, Qt::AlignLeft,
                             QStringLiteral("How strong the top 10 is, from their ratings. Sort easiest first"),
                             PivotColumn::difficulty });
        }
    } else if (kind == PaneKind::right) {
        columns.append({ QStringLiteral("Now"),
                         in.marks.nowIsMedian ? std::optional<QString>(QStringLiteral("median")) : std::nullopt,
                         SortKey::rank, 56, Qt::AlignHCenter, QStringLiteral("Sort by current rank, best first"),
                         PivotColumn::now });
        columns.append({ QStringLiteral("Change"), in.marks.changeVs, SortKey::change, 84, Qt::AlignHCenter,
                         QStringLiteral("Sort by change ") + in.marks.changeVs.value_or(rankGroupSinceText(in.group))
                             + QStringLiteral(", biggest climb first"),
                         PivotColumn::change });
        columns.append({ in.rival ? QStringLiteral("Vs") : QStringLiteral("Trend"), std::nullopt, SortKey::trend, 104,
                         Qt::AlignLeft, QStringLiteral("Sort by trend, surging first"), PivotColumn::trend });
    }
    return columns;
}

int pivotColumnsWidth(const QList<PivotColumn> &columns)
{
    int width = 0;
    for (const PivotColumn &column : columns)
        width += column.width;
    return width;
}

void paintPill(QPainter &painter, const QRectF &cell, const QString &text, PillStyle style, const QFont &font)
{
    const QFontMetricsF metrics(font);
    const qreal textWidth = metrics.horizontalAdvance(text);
    const QRectF capsule(cell.left(), cell.center().y() - 11, std::min(textWidth + 16, cell.width()), 22);
    const PillFill fill = pillBackground(style);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill.color.color(fill.opacity));
    painter.drawRoundedRect(capsule, 11, 11);
    painter.setFont(font);
    painter.setPen(pillForeground(style).color());
    painter.drawText(capsule.adjusted(8, 0, -8, 0), Qt::AlignCenter,
                     metrics.elidedText(text, Qt::ElideRight, capsule.width() - 16));
}

void paintChevron(QPainter &painter, const QPointF &centre, const QColor &colour)
{
    QPen pen(colour, 1.4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawPolyline(QPolygonF { centre + QPointF(-3, -1.5), centre + QPointF(0, 1.5), centre + QPointF(3, -1.5) });
}

QColor changeColour(const GridRow &row)
{
    if (!row.delta)
        return RDColor::muted.color(0.7);
    if (*row.delta == 0 || !row.isCounted())
        return RDColor::secondary.color();
    return (*row.delta > 0 ? RDColor::good : RDColor::bad).color();
}

// One of the grid's three panes; it paints its columns for every row and answers clicks and tooltips.
class PivotPane final : public QWidget
{
public:
    PivotPane(PivotGrid *grid, PaneKind kind, QWidget *parent)
        : QWidget(parent)
        , m_grid(grid)
        , m_kind(kind)
        , m_columns(pivotColumns(*grid, kind))
        , m_headers(grid->input().dates.size())
        , m_elidedTerms(grid->input().rows.size())
    {
        setMouseTracking(true);
    }

    QSize sizeHint() const override { return QSize(paneWidth(), m_grid->gridHeight()); }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The grid's input changed: what was worked out from the old one goes.
    void refresh()
    {
        m_columns = pivotColumns(*m_grid, m_kind);
        m_headers.assign(m_grid->input().dates.size(), std::nullopt);
        m_elidedTerms.assign(m_grid->input().rows.size(), ElidedTerm());
        updateGeometry();
        update();
    }

    int paneWidth() const
    {
        if (m_kind == PaneKind::days)
            return m_grid->columnWidth() * int(m_grid->input().dates.size());
        return pivotColumnsWidth(m_columns);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only the rows and columns the event exposes are drawn: a long grid shows a screenful of them.
        const QRect exposed = event->rect();
        const RowSpan rows = rowsWithin(exposed);
        const int rowHeight = m_grid->rowHeight();
        const QColor stripe = RDColor::ink.color(0.03);
        for (qsizetype i = rows.first | 1; i < rows.end; i += 2)
            painter.fillRect(QRectF(0, PivotGrid::headerHeight + rowHeight * i, width(), rowHeight), stripe);
        const PaneFonts fonts;
        if (m_kind == PaneKind::days)
            paintDays(painter, exposed, rows, fonts);
        else
            paintColumns(painter, exposed, rows, fonts);
        painter.setPen(QPen(RDColor::border.color(), 1));
        painter.drawLine(QPointF(0, PivotGrid::headerHeight - 0.5), QPointF(width(), PivotGrid::headerHeight - 0.5));
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            const QString tip = tooltipAt(help->pos());
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), plainToolTip(tip), this);
            return true;
        }
        return QWidget::event(event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const QPointF pos = event->position();
        if (pos.y() < PivotGrid::headerHeight) {
            if (m_kind == PaneKind::days) {
                openPopover(pos);
                return;
            }
            if (const PivotColumn *column = columnAt(pos.x()))
                emit m_grid->sortPicked(column->key);
            return;
        }
        const GridRow *row = rowAt(pos.y());
        if (row && m_kind == PaneKind::left && m_grid->actions().open) {
            const PivotColumn *column = columnAt(pos.x());
            if (column && column->cell == PivotColumn::term)
                m_grid->actions().open(*row);
        }
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        const GridRow *row = m_kind == PaneKind::left ? rowAt(event->pos().y()) : nullptr;
        if (row)
            m_grid->showRowMenu(*row, event->globalPos());
    }

private:
    // The fonts of a pane's texts, made once per paint rather than once per cell.
    struct PaneFonts
    {
        QFont term = uiFont(12.5);
        QFont star = uiFont(10, QFont::Bold);
        QFont rank = uiFont(12.5, QFont::Normal, 0, true);
        QFont rankBold = uiFont(12.5, QFont::DemiBold, 0, true);
        QFont rankMedium = uiFont(12.5, QFont::Medium, 0, true);
        QFont pill = uiFont(11, QFont::DemiBold);
        QFont title = uiFont(11, QFont::DemiBold);
        QFont subtitle = uiFont(10);
        QFont dayLabel = uiFont(10.5, QFont::DemiBold, 0, true);
        QFont recentLabel = uiFont(10.5, QFont::Bold, 0, true);
        QFont vsVerdict = uiFont(12, QFont::DemiBold, 0, true);
        QFont vsVerdictSmall = uiFont(10.5, QFont::DemiBold, 0, true);
        QFont vsRanks = uiFont(9.5, QFont::DemiBold, 0, true);
        QFont vsNeither = uiFont(12.5);
    };

    // Rows [first, end) of the grid's rows.
    struct RowSpan
    {
        qsizetype first = 0;
        qsizetype end = 0;
    };

    RowSpan rowsWithin(const QRect &area) const
    {
        const qsizetype count = m_grid->input().rows.size();
        const int rowHeight = m_grid->rowHeight();
        const int top = std::max(area.top() - PivotGrid::headerHeight, 0);
        const int bottom = area.bottom() - PivotGrid::headerHeight;
        if (bottom < 0)
            return {};
        return { std::min(qsizetype(top / rowHeight), count), std::min(qsizetype(bottom / rowHeight) + 1, count) };
    }

    const GridRow *rowAt(qreal y) const
    {
        const PivotInput &in = m_grid->input();
        if (y < PivotGrid::headerHeight)
            return nullptr;
        const qsizetype index = qsizetype((y - PivotGrid::headerHeight) / m_grid->rowHeight());
        return index < in.rows.size() ? &in.rows.at(index) : nullptr;
    }

    const PivotColumn *columnAt(qreal x) const
    {
        qreal left = 0;
        for (const PivotColumn &column : m_columns) {
            if (x >= left && x < left + column.width)
                return &column;
            left += column.width;
        }
        return nullptr;
    }

    std::optional<qsizetype> dateAt(qreal x) const
    {
        const qsizetype index = qsizetype(x / m_grid->columnWidth());
        if (x < 0 || index >= m_grid->input().dates.size())
            return std::nullopt;
        return index;
    }

    // A column's header depends only on the grid's input, so each is worked out once.
    const DateHeaderInfo &headerOf(qsizetype index) const
    {
        std::optional<DateHeaderInfo> &header = m_headers[std::size_t(index)];
        if (!header) {
            const PivotInput &in = m_grid->input();
            header = pivotDateHeader(in.dates.at(index), index == in.dates.size() - 1, in.group, in.missed,
                                     in.beforeTracking, in.marks, in.now, in.zone);
        }
        return *header;
    }

    QString tooltipAt(const QPoint &pos)
    {
        const PivotInput &in = m_grid->input();
        if (m_kind == PaneKind::days) {
            const std::optional<qsizetype> index = dateAt(pos.x());
            if (!index)
                return {};
            const QString &date = in.dates.at(*index);
            if (pos.y() < PivotGrid::headerHeight) {
                const QRectF cell(*index * m_grid->columnWidth(), 0, m_grid->columnWidth(), PivotGrid::headerHeight);
                if (in.events.contains(date) && markerRect(cell, 0).contains(pos))
                    return QStringLiteral("App Store update. Click for what changed.");
                const qsizetype posts = in.posts.value(date).size();
                if (posts > 0 && markerRect(cell, in.events.contains(date) ? 1 : 0).contains(pos))
                    return QString::number(posts) + (posts == 1 ? QStringLiteral(" post") : QStringLiteral(" posts"));
                return headerOf(*index).help;
            }
            const GridRow *row = rowAt(pos.y());
            if (!row || in.missed.contains(date) || in.beforeTracking.contains(date) || !row->ranksByDate.contains(date))
                return {};
            const std::optional<qint64> rank = row->ranksByDate.value(date);
            if (in.rival) {
                const bool checked = row->competitorRanksByDate && row->competitorRanksByDate->contains(date);
                const std::optional<qint64> them = checked ? row->competitorRanksByDate->value(date) : std::nullopt;
                return vsCellTexts(rank, them, checked).tooltip;
            }
            return pivotRankTooltip(rank, pivotPeriodText(date, in.group, false, false));
        }
        const PivotColumn *column = columnAt(pos.x());
        if (!column)
            return {};
        if (pos.y() < PivotGrid::headerHeight)
            return column->tooltip;
        const GridRow *row = rowAt(pos.y());
        if (!row)
            return {};
        if (column->cell == PivotColumn::term)
            return row->term + QStringLiteral(": click for its rank chart and top 10 by day");
        if (column->cell == PivotColumn::change)
            return changeTooltip(row->delta, in.changeSince, row->isCounted()).value_or(QString());
        return {};
    }

    void paintColumns(QPainter &painter, const QRect &exposed, RowSpan rows, const PaneFonts &fonts)
    {
        const PivotInput &in = m_grid->input();
        const int rowHeight = m_grid->rowHeight();
        int left = 0;
        for (const PivotColumn &column : m_columns) {
            const int right = left + column.width;
            if (right > exposed.left() && left <= exposed.right()) {
                if (exposed.top() < PivotGrid::headerHeight)
                    paintHeader(painter, QRectF(left, 0, column.width, PivotGrid::headerHeight), column,
                                in.sort == column.key, fonts);
                for (qsizetype i = rows.first; i < rows.end; ++i) {
                    const QRectF cell(left, PivotGrid::headerHeight + rowHeight * i, column.width, rowHeight);
                    paintCell(painter, cell, column.cell, i, fonts);
                }
            }
            left = right;
        }
    }

    void paintHeader(QPainter &painter, const QRectF &cell, const PivotColumn &column, bool current, const PaneFonts &fonts)
    {
        const QRectF inner = cell.adjusted(8, 0, -8, 0);
        const QFont &titleFont = fonts.title;
        const QFontMetricsF metrics(titleFont);
        const qreal titleWidth = metrics.horizontalAdvance(column.title) + (current ? 10 : 0);
        const qreal x = column.align == Qt::AlignLeft ? inner.left() : inner.center().x() - titleWidth / 2;
        const qreal titleTop = column.subtitle ? cell.center().y() - 13 : cell.center().y() - 7;
        painter.setFont(titleFont);
        painter.setPen((current ? RDColor::ink : RDColor::muted).color());
        painter.drawText(QRectF(x, titleTop, titleWidth + 2, 14), Qt::AlignLeft | Qt::AlignVCenter, column.title);
        if (current)
            paintChevron(painter, QPointF(x + titleWidth - 3, titleTop + 7.5), RDColor::ink.color());
        if (column.subtitle) {
            const QFont &subFont = fonts.subtitle;
            painter.setFont(subFont);
            painter.setPen(RDColor::muted.color());
            const QString text = QFontMetricsF(subFont).elidedText(*column.subtitle, Qt::ElideRight, inner.width());
            painter.drawText(QRectF(inner.left(), titleTop + 14, inner.width(), 13),
                             (column.align == Qt::AlignLeft ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, text);
        }
    }

    void paintCell(QPainter &painter, const QRectF &cell, PivotColumn::Cell kind, qsizetype index, const PaneFonts &fonts)
    {
        const PivotInput &in = m_grid->input();
        const GridRow &row = in.rows.at(index);
        switch (kind) {
        case PivotColumn::term: {
            qreal x = cell.left() + 8;
            if (row.appId && in.icons.contains(*row.appId)) {
                paintAppIcon(painter, QRectF(x, cell.center().y() - 9, 18, 18), in.icons.value(*row.appId));
                x += 24;
            }
            if (row.isStarred()) {
                painter.setFont(fonts.star);
                painter.setPen(RDColor::accent.color());
                painter.drawText(QRectF(x, cell.top(), 12, cell.height()), Qt::AlignCenter, QStringLiteral("\u2605"));
                x += 16;
            }
            painter.setFont(fonts.term);
            painter.setPen(RDColor::ink.color());
            const qreal available = cell.right() - 8 - x;
            painter.drawText(QRectF(x, cell.top(), available, cell.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             elidedTerm(index, fonts.term, available));
            break;
        }
        case PivotColumn::demand: {
            const QSize dots = listing::DemandDots::rowSize();
            listing::DemandDots::paint(painter, QPointF(cell.left() + 8, cell.center().y() - dots.height() / 2.0),
                                       row.score ? row.score->demand : std::nullopt);
            break;
        }
        case PivotColumn::difficulty: {
            // Drawn as an image so that the pane's scroll translation places it; QWidget::render would
            // ignore that and draw the tag rows away from its cell.
            const QPixmap &image = difficultyImage(row.score ? row.score->difficulty : std::nullopt);
            const QSizeF size = image.deviceIndependentSize();
            painter.drawPixmap(QPointF(cell.left() + 8, cell.center().y() - size.height() / 2.0), image);
            break;
        }
        case PivotColumn::now:
            painter.setFont(row.currentRank ? fonts.rankBold : fonts.rank);
            painter.setPen(rankColor(row.currentRank).color());
            painter.drawText(cell, Qt::AlignCenter, rankText(row.currentRank));
            break;
        case PivotColumn::change:
            painter.setFont(row.delta && row.isCounted() && *row.delta != 0 ? fonts.rankMedium : fonts.rank);
            painter.setPen(changeColour(row));
            painter.drawText(cell, Qt::AlignCenter, changeText(row.delta));
            break;
        case PivotColumn::trend: {
            const QRectF inner = cell.adjusted(8, 0, -8, 0);
            if (in.rival && row.gap)
                paintPill(painter, inner, *row.gap, leadPillStyle(*row.gap), fonts.pill);
            else if (row.trend)
                paintPill(painter, inner, *row.trend, trendPillStyle(*row.trend), fonts.pill);
            break;
        }
        }
    }

    static QRectF markerRect(const QRectF &header, int slot)
    {
        return QRectF(header.left() + 4 + slot * 18, header.top() + 3, 15, 15);
    }

    void paintDays(QPainter &painter, const QRect &exposed, RowSpan rows, const PaneFonts &fonts)
    {
        const PivotInput &in = m_grid->input();
        const int columnWidth = m_grid->columnWidth();
        const int rowHeight = m_grid->rowHeight();
        const bool dark = isDarkAppearance();
        const qsizetype firstColumn = std::max(exposed.left(), 0) / columnWidth;
        const qsizetype endColumn = std::min(qsizetype(exposed.right() / columnWidth) + 1, in.dates.size());
        const QColor blank = RDColor::ink.color(0.03);
        for (qsizetype c = firstColumn; c < endColumn; ++c) {
            const QString &date = in.dates.at(c);
            const DateHeaderInfo &header = headerOf(c);
            const QRectF column(c * columnWidth, 0, columnWidth, height());
            if (header.tinted)
                painter.fillRect(column, RDColor::accent.color(dark ? 0.16 : 0.08));
            if (exposed.top() < PivotGrid::headerHeight)
                paintDateHeader(painter, QRectF(column.left(), 0, columnWidth, PivotGrid::headerHeight), date, header, fonts);
            const bool before = header.beforeTracking;
            const bool missed = header.missed;
            for (qsizetype r = rows.first; r < rows.end; ++r) {
                const QRectF cell(column.left(), PivotGrid::headerHeight + rowHeight * r, columnWidth, rowHeight);
                if (before) {
                    painter.fillRect(cell, blank);
                    continue;
                }
                if (missed)
                    continue;
                const GridRow &row = in.rows.at(r);
                const auto found = row.ranksByDate.constFind(date);
                if (found == row.ranksByDate.constEnd())
                    continue;
                if (in.rival)
                    paintVsCell(painter, cell, row, date, *found, fonts);
                else
                    paintRankCell(painter, cell, *found, fonts);
            }
        }
    }

    void paintDateHeader(QPainter &painter, const QRectF &cell, const QString &date, const DateHeaderInfo &header,
                         const PaneFonts &fonts)
    {
        const PivotInput &in = m_grid->input();
        const bool hasEvent = in.events.contains(date);
        if (hasEvent) {
            painter.fillRect(cell, releaseMarkerColor.color(0.12));
            painter.fillRect(QRectF(cell.left(), cell.top(), cell.width(), 2), releaseMarkerColor.color());
            paintMarkerDot(painter, markerRect(cell, 0), QStringLiteral("sparkle"), releaseMarkerColor.color(), RDColor::card.color());
        }
        if (!in.posts.value(date).isEmpty())
            paintMarkerDot(painter, markerRect(cell, hasEvent ? 1 : 0), QStringLiteral("megaphone.fill"),
                           postMarkerColor.color(), QColor(Qt::white));
        const QRectF labelRect(cell.left(), cell.top() + 19, cell.width(), 16);
        const DateLabelStyle style = dateLabelStyle(header);
        QFont font = style.bold ? fonts.recentLabel : fonts.dayLabel;
        font.setStrikeOut(style.struck);
        // The latest column's name shrinks to three quarters before it is cut.
        const qreal minScale = style.bold ? 0.75 : 1.0;
        const qreal advance = QFontMetricsF(font).horizontalAdvance(style.text);
        const int room = int(labelRect.width()) - 2;
        painter.setFont(fittedLineFont(font, minScale, advance, room));
        painter.setPen(style.colour.color(style.opacity));
        painter.drawText(labelRect, Qt::AlignCenter, shownLineText(style.text, font, minScale, advance, room));
        if (header.spanned)
            painter.fillRect(QRectF(cell.left(), cell.bottom() - 2, cell.width(), 2), RDColor::accent.color(0.35));
        const QRectF tick(cell.center().x() - 11, cell.bottom() - 1 - (header.recent ? 2 : 4), 22, header.recent ? 2 : 4);
        if (header.recent) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(RDColor::accent.color());
            painter.drawRoundedRect(tick, 1, 1);
        } else if (header.then) {
            painter.setPen(QPen(RDColor::accent.color(), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(tick.adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
        }
    }

    void paintRankCell(QPainter &painter, const QRectF &cell, std::optional<qint64> rank, const PaneFonts &fonts)
    {
        const double fill = rank && *rank >= 1 && *rank <= 3 ? 0.30 : (rank && *rank >= 1 && *rank <= 10 ? 0.14 : 0.0);
        if (fill > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(RDColor::good.color(fill));
            painter.drawRoundedRect(cell.adjusted(2, 2, -2, -2), 6, 6);
        }
        painter.setFont(rank && *rank < 4 ? fonts.rankBold : fonts.rank);
        painter.setPen(rankColor(rank).color());
        painter.drawText(cell, Qt::AlignCenter, rankText(rank));
    }

    void paintVsCell(QPainter &painter, const QRectF &cell, const GridRow &row, const QString &date,
                     std::optional<qint64> you, const PaneFonts &fonts)
    {
        const bool checked = row.competitorRanksByDate && row.competitorRanksByDate->contains(date);
        const std::optional<qint64> them = checked ? row.competitorRanksByDate->value(date) : std::nullopt;
        const VsCellTexts texts = vsCellTexts(you, them, checked);
        if (texts.empty)
            return;
        if (texts.neither) {
            painter.setFont(fonts.vsNeither);
            painter.setPen(RDColor::muted.color(0.7));
            painter.drawText(cell, Qt::AlignCenter, texts.verdict);
            return;
        }
        const bool small = !you || !them;
        painter.setFont(small ? fonts.vsVerdictSmall : fonts.vsVerdict);
        const DynamicColor tone = texts.tone == VsCellTexts::Tone::good ? RDColor::good
            : texts.tone == VsCellTexts::Tone::bad                      ? RDColor::bad
                                                                        : RDColor::secondary;
        painter.setPen(tone.color());
        painter.drawText(QRectF(cell.left(), cell.top() + 3, cell.width(), 18), Qt::AlignCenter, texts.verdict);
        painter.setFont(fonts.vsRanks);
        const QFontMetricsF metrics(painter.font());
        const QString mine = rankText(you);
        const QString dot = QStringLiteral(" \u00B7 ");
        const QString theirs = rankText(them);
        qreal x = cell.center().x() - metrics.horizontalAdvance(mine + dot + theirs) / 2;
        const QRectF line(0, cell.top() + 20, 0, 14);
        const auto part = [&](const QString &text, const QColor &colour) {
            painter.setPen(colour);
            painter.drawText(QRectF(x, line.top(), metrics.horizontalAdvance(text) + 1, line.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
            x += metrics.horizontalAdvance(text);
        };
        part(mine, you ? RDColor::ink.color() : RDColor::muted.color(0.7));
        part(dot, RDColor::muted.color(0.7));
        part(theirs, them ? RDColor::accent.color() : RDColor::muted.color(0.7));
    }

    void openPopover(const QPointF &pos)
    {
        const std::optional<qsizetype> index = dateAt(pos.x());
        if (!index)
            return;
        const PivotInput &in = m_grid->input();
        const QString &date = in.dates.at(*index);
        const QRectF cell(*index * m_grid->columnWidth(), 0, m_grid->columnWidth(), PivotGrid::headerHeight);
        const bool hasEvent = in.events.contains(date);
        const QPoint below = mapToGlobal(QPoint(int(cell.left()), PivotGrid::headerHeight));
        if (hasEvent && markerRect(cell, 0).contains(pos))
            showEventPopover(in.events.value(date), below, this);
        else if (!in.posts.value(date).isEmpty() && markerRect(cell, hasEvent ? 1 : 0).contains(pos))
            showPostsPopover(headerOf(*index).label, in.posts.value(date), below, this);
    }

    // One tag per difficulty the grid shows, grabbed once per appearance and drawn into the cells.
    const QPixmap &difficultyImage(const std::optional<QString> &difficulty)
    {
        const TagLook look { isDarkAppearance(), devicePixelRatioF() };
        if (look != m_tagLook) {
            m_tagImages.clear();
            m_tagLook = look;
        }
        const QString key = difficulty.value_or(QStringLiteral("\u0001"));
        auto found = m_tagImages.find(key);
        if (found == m_tagImages.end()) {
            auto tag = m_tags.find(key);
            if (tag == m_tags.end()) {
                auto made = std::make_unique<listing::DifficultyTag>(difficulty, 12);
                made->resize(made->sizeHint());
                tag = m_tags.emplace(key, std::move(made)).first;
            }
            // Rendered onto transparency: grabbing the unshown tag would paint a window's background.
            const qreal ratio = devicePixelRatioF();
            QPixmap image((QSizeF(tag->second->size()) * ratio).toSize());
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            tag->second->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            found = m_tagImages.emplace(key, image).first;
        }
        return found->second;
    }

    // A row's term cut to the room its cell leaves; kept until that room or the font changes.
    const QString &elidedTerm(qsizetype index, const QFont &font, qreal available)
    {
        ElidedTerm &term = m_elidedTerms[std::size_t(index)];
        if (!term.text || term.available != available || term.font != font) {
            term.text = QFontMetricsF(font).elidedText(m_grid->input().rows.at(index).term, Qt::ElideRight, available);
            term.available = available;
            term.font = font;
        }
        return *term.text;
    }

    struct TagLook
    {
        bool dark = false;
        qreal pixelRatio = 0;
        friend bool operator==(const TagLook &, const TagLook &) = default;
    };
    struct ElidedTerm
    {
        std::optional<QString> text;
        qreal available = 0;
        QFont font;
    };

    PivotGrid *m_grid;
    PaneKind m_kind;
    QList<PivotColumn> m_columns;
    mutable std::vector<std::optional<DateHeaderInfo>> m_headers;
    std::vector<ElidedTerm> m_elidedTerms;
    std::map<QString, std::unique_ptr<listing::DifficultyTag>> m_tags;
    TagLook m_tagLook;
    std::map<QString, QPixmap> m_tagImages;
};

} // namespace

PivotGrid::PivotGrid(PivotInput input, RowActions actions, QWidget *parent)
    : QWidget(parent)
    , m_input(std::move(input))
    , m_actions(std::move(actions))
    , m_scroll(new QScrollArea(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    m_left = new PivotPane(this, PaneKind::left, this);
    m_right = new PivotPane(this, PaneKind::right, this);
    m_days = new PivotPane(this, PaneKind::days, nullptr);
    m_scroll->setWidget(m_days);
    m_scroll->setWidgetResizable(false);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_days->setAutoFillBackground(false);
    row->addWidget(m_left);
    row->addWidget(m_scroll, 1);
    row->addWidget(m_right);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PivotGrid::setInput(PivotInput input)
{
    if (input == m_input)
        return;
    // A grid showing its latest day keeps showing it when a day is added; any other scroll stays put.
    QScrollBar *bar = m_scroll->horizontalScrollBar();
    const bool atLatest = bar->value() == bar->maximum();
    m_input = std::move(input);
    for (QWidget *pane : { m_left, m_days, m_right })
        static_cast<PivotPane *>(pane)->refresh();
    auto *days = static_cast<PivotPane *>(m_days);
    days->resize(days->paneWidth(), gridHeight());
    if (atLatest && m_scrolledToEnd)
        bar->setValue(bar->maximum());
    const int fitted = heightAtWidth(width());
    if (testAttribute(Qt::WA_Resized) && height() != fitted)
        setFixedHeight(fitted);
    updateGeometry();
    update();
}

bool PivotGrid::hasScores() const
{
    return std::any_of(m_input.rows.cbegin(), m_input.rows.cend(), [](const RankingsData::Row &row) { return row.score.has_value(); });
}

int PivotGrid::columnWidth() const
{
    return pivotColumnWidth(m_input.dates.size(), daysViewWidth(width()), m_input.group, m_input.rival.has_value());
}

int PivotGrid::fixedPanesWidth() const
{
    return static_cast<PivotPane *>(m_left)->paneWidth() + static_cast<PivotPane *>(m_right)->paneWidth();
}

// What the fixed panes and the outline leave of a grid width for the date columns. Worked out from the
// grid's own width: the scroll area's viewport lags behind it until the area is shown and laid out.
int PivotGrid::daysViewWidth(int gridWidth) const
{
    return std::max(0, gridWidth - 2 - fixedPanesWidth());
}

int PivotGrid::heightAtWidth(int gridWidth) const
{
    const int visible = daysViewWidth(gridWidth);
    const int days = pivotColumnWidth(m_input.dates.size(), visible, m_input.group, m_input.rival.has_value()) * int(m_input.dates.size());
    const int bar = days > visible ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    return gridHeight() + bar + 2;
}

QStringList PivotGrid::menuEntries(const RankingsData::Row &row) const
{
    QStringList entries { QStringLiteral("Open details") };
    if (m_actions.star)
        entries.append(row.isStarred() ? QStringLiteral("Unstar") : QStringLiteral("Star"));
    if (m_actions.remove)
        entries << QString() << QStringLiteral("Remove search\u2026");
    return entries;
}

void PivotGrid::showRowMenu(const RankingsData::Row &row, const QPoint &globalPos)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("Open details"), this, [this, row] {
        if (m_actions.open)
            m_actions.open(row);
    });
    if (m_actions.star)
        menu.addAction(row.isStarred() ? QStringLiteral("Unstar") : QStringLiteral("Star"), this, [this, row] { m_actions.star(row); });
    if (m_actions.remove) {
        menu.addSeparator();
        menu.addAction(QStringLiteral("Remove search\u2026"), this, [this, row] { m_actions.remove(row); });
    }
    menu.exec(globalPos);
}

QSize PivotGrid::sizeHint() const
{
    const int days = pivotColumnWidth(m_input.dates.size(), 0, m_input.group, m_input.rival.has_value()) * int(m_input.dates.size());
    const int width = fixedPanesWidth() + days + 2;
    // Once a layout has placed the grid, its height is the one for the width it was given.
    return QSize(width, heightAtWidth(testAttribute(Qt::WA_Resized) ? this->width() : width));
}

QSize PivotGrid::minimumSizeHint() const
{
    return QSize(fixedPanesWidth() + 120, sizeHint().height());
}

void PivotGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(RDColor::border.color(), 1));
    painter.setBrush(RDColor::card.color());
    painter.drawRoundedRect(outline, 10, 10);
    // Hairlines along both edges of the scrolled area.
    painter.drawLine(QPointF(m_scroll->x() - 0.5, 1), QPointF(m_scroll->x() - 0.5, height() - 1));
    painter.drawLine(QPointF(m_scroll->geometry().right() + 0.5, 1), QPointF(m_scroll->geometry().right() + 0.5, height() - 1));
}

void PivotGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    auto *days = static_cast<PivotPane *>(m_days);
    days->resize(days->paneWidth(), gridHeight());
    const int fitted = heightAtWidth(width());
    if (height() != fitted) {
        setFixedHeight(fitted);
        // A grid placed before it was shown does not pass its new height on: its layout is told here.
        if (QWidget *parent = parentWidget(); parent && parent->layout())
            parent->layout()->invalidate();
        // The panes were laid out for the old height before this handler ran: the scroll bar would
        // cover the last row.
        layout()->setGeometry(rect());
    }
    if (!m_scrolledToEnd && width() > 0) {
        m_scroll->horizontalScrollBar()->setValue(m_scroll->horizontalScrollBar()->maximum());
        m_scrolledToEnd = true;
    }
}

} // namespace velmora::rankings
