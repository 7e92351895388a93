#include "design/ChunkedColumn.h"
#include "design/TabOrder.h"

#include "design/Palette.h"

#include <QPainter>
#include <QVBoxLayout>

#include <optional>

namespace velmora {

namespace {

// The hairline the rows of a column are divided by, as thick as the layout's spacing.
constexpr int kHairline = 1;
// Few enough that a chunk's siblings are cheap to walk, many enough that a list of a few dozen rows
// is one chunk.
constexpr qsizetype kRowsPerChunk = 64;

QVBoxLayout *hairlineColumn(QWidget *widget)
{
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kHairline);
    return column;
}

// Fills the gaps between the shown items of the widget's layout with the hairline colour.
void paintHairlines(QWidget *widget)
{
    const QLayout *layout = widget->layout();
    QPainter painter(widget);
    const QColor colour = RDColor::border.color();
    std::optional<int> above;
    for (int i = 0; i < layout->count(); ++i) {
        const QLayoutItem *item = layout->itemAt(i);
        if (item->isEmpty())
            continue;
        const QRect shown = item->geometry();
        if (above && shown.top() > *above + 1)
            painter.fillRect(QRect(0, *above + 1, widget->width(), shown.top() - *above - 1), colour);
        above = shown.bottom();
    }
}

class Chunk final : public QWidget
{
public:
    explicit Chunk(QWidget *parent) : QWidget(parent) { hairlineColumn(this); }

protected:
    void paintEvent(QPaintEvent *) override { paintHairlines(this); }
};

} // namespace

ChunkedColumn::ChunkedColumn(QWidget *parent)
    : QWidget(parent)
    , m_rows([this](const QList<QWidget *> &ordered) { place(ordered); })
{
    hairlineColumn(this);
}

void ChunkedColumn::reconcile(const QStringList &keys)
{
    m_rows.reconcile(keys);
}

void ChunkedColumn::paintEvent(QPaintEvent *)
{
    paintHairlines(this);
}

QWidget *ChunkedColumn::chunkAt(qsizetype index)
{
    while (m_chunks.size() <= index) {
        // Shown once filled: rows added to a shown chunk show one by one, each asking it to lay out.
        auto *chunk = new Chunk(this);
        chunk->hide();
        layout()->addWidget(chunk);
        m_chunks.append(chunk);
    }
    return m_chunks.at(index);
}

QWidget *ChunkedColumn::nextChunk()
{
    // Rows are mostly made to go after those already placed, so each is made where it will stay;
    // reconcile moves the others.
    return chunkAt((m_rows.keys().size() + m_madeSincePlaced++) / kRowsPerChunk);
}

void ChunkedColumn::place(const QList<QWidget *> &ordered)
{
    // Rows made since the last placing joined the Tab chain at its end, even where they stay.
    bool moved = m_madeSincePlaced > 0;
    m_madeSincePlaced = 0;
    const qsizetype needed = (ordered.size() + kRowsPerChunk - 1) / kRowsPerChunk;
    for (qsizetype c = 0; c < needed; ++c) {
        QWidget *chunk = chunkAt(c);
        QLayout *rows = chunk->layout();
        const QList<QWidget *> slice = ordered.mid(c * kRowsPerChunk, kRowsPerChunk);
        // Rows that belong to a later chunk now are taken over by it below, as they stay keyed.
        if (!refillLayout(rows, chunk, slice))
            continue;
        moved = true;
        for (QWidget *row : slice) {
            row->raise();
            if (row->isHidden())
                row->show();
        }
        if (chunk->isHidden())
            chunk->show();
    }
    // Chunks past the last row are empty: their rows left or moved up.
    while (m_chunks.size() > needed)
        retireWidget(m_chunks.takeLast());
    if (!moved || ordered.isEmpty())
        return;
    // Each chunk's rows follow it in the Tab chain, and the chunks follow the column: ordered so, level by
    // level, a column whose rows were made where they stay is found in order from the widgets themselves,
    // instead of every row and what it holds being threaded again past the chunk between them.
    orderTabStops(QList<QWidget *>(m_chunks.cbegin(), m_chunks.cbegin() + needed), this);
    for (qsizetype c = 0; c < needed; ++c)
        orderTabStops(ordered.mid(c * kRowsPerChunk, kRowsPerChunk), m_chunks.at(c));
}

} // namespace velmora
