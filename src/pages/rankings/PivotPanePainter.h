#pragma once

#include "pages/rankings/PivotColumns.h"
#include "pages/shared/search/DifficultyTag.h"

#include <QPixmap>

#include <map>
#include <memory>
#include <vector>

class QPainter;

namespace velmora::rankings {

// Draws one pane of the rankings grid: the row stripes, the column or date headers and the cells a paint
// exposes. What it works out from the grid's input (date headers, cut terms, difficulty tags) it keeps
// until refresh().
class PivotPanePainter final
{
public:
    PivotPanePainter(const PivotGrid &grid, PaneKind kind);

    // The grid's input changed: what was worked out from the old one goes.
    void refresh();
    const QList<PivotColumn> &columns() const { return m_columns; }
    // A column's header depends only on the grid's input, so each is worked out once.
    const DateHeaderInfo &headerOf(qsizetype index) const;
    // Paints the `exposed` part of a pane of `size` on a screen of `pixelRatio`; only the rows and
    // columns it covers are drawn, so a long grid draws a screenful of them.
    void paint(QPainter &painter, const QRect &exposed, const QSize &size, qreal pixelRatio);

private:
    // The fonts of a pane's texts, made once per paint rather than once per cell.
    struct Fonts;

    void paintColumns(QPainter &painter, const QRect &exposed, PivotRowSpan rows, const Fonts &fonts, qreal pixelRatio);
    void paintHeader(QPainter &painter, const QRectF &cell, const PivotColumn &column, bool current, const Fonts &fonts);
    void paintCell(QPainter &painter, const QRectF &cell, PivotColumn::Cell kind, qsizetype index, const Fonts &fonts,
                   qreal pixelRatio);
    void paintDays(QPainter &painter, const QRect &exposed, int paneHeight, PivotRowSpan rows, const Fonts &fonts);
    void paintDateHeader(QPainter &painter, const QRectF &cell, const QString &date, const DateHeaderInfo &header,
                         const Fonts &fonts);
    void paintRankCell(QPainter &painter, const QRectF &cell, std::optional<qint64> rank, const Fonts &fonts);
    void paintVsCell(QPainter &painter, const QRectF &cell, const RankingsData::Row &row, const QString &date,
                     std::optional<qint64> you, const Fonts &fonts);
    // The picture of a difficulty's tag, rendered once per appearance and drawn into the cells.
    const QPixmap &difficultyImage(const std::optional<QString> &difficulty, qreal pixelRatio);
    // A row's term cut to the room its cell leaves; kept until that room or the font changes.
    const QString &elidedTerm(qsizetype index, const QFont &font, qreal available);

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

    const PivotGrid &m_grid;
    PaneKind m_kind;
    QList<PivotColumn> m_columns;
    mutable std::vector<std::optional<DateHeaderInfo>> m_headers;
    std::vector<ElidedTerm> m_elidedTerms;
    // One unshown tag renders every difficulty's picture; the pictures are kept for the few words the
    // service uses, and a list of ever new words starts the keeping over rather than growing it.
    std::unique_ptr<search::DifficultyTag> m_tag;
    TagLook m_tagLook;
    std::map<QString, QPixmap> m_tagImages;
};

} // namespace velmora::rankings
