/*
 * Builds a row of three mark and text pairs that explains the moves chart. Each mark is a small
 * widget that paints itself from its kind, and each text is a label kept in a list in display
 * order. Only the first label changes later: setBest swaps its wording, and texts reads the labels
 * as they stand at the time.
 */
#include "pages/rankings/CompareLegend.h"

#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace velmora::rankings {

namespace {

// One mark of the legend, drawn the way the chart draws it.
class LegendMark final : public QWidget
{
public:
    LegendMark(CompareLegend::Mark mark, QWidget *parent) : QWidget(parent), m_mark(mark)
    {
        // The height is 9 for each kind, so the marks line up; only the band is wider.
        setFixedSize(mark == CompareLegend::Mark::band ? 12 : 9, 9);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(rect());
        switch (m_mark) {
        case CompareLegend::Mark::ring:
            // A 2-point stroke inside the edge.
            painter.setPen(QPen(RDColor::secondary.color(), 2));
            painter.setBrush(Qt::NoBrush);
            // A stroke is centred on its path: inset by 1, the path runs from 1 to 8 and the
            // 2-wide stroke fills 0 to 9, so nothing is clipped.
            painter.drawEllipse(bounds.adjusted(1, 1, -1, -1));
            break;
        case CompareLegend::Mark::triangle:
            drawSymbol(painter, QStringLiteral("arrowtriangle.right.fill"), bounds.adjusted(-2, -2, 2, 2), 8,
                       RDColor::secondary.color());
            break;
        case CompareLegend::Mark::band:
            painter.setPen(Qt::NoPen);
            painter.setBrush(RDColor::secondary.color(0.18));
            painter.drawRoundedRect(bounds, 2, 2);
            break;
        }
    }

private:
    CompareLegend::Mark m_mark;
};

} // namespace

CompareLegend::CompareLegend(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("compareLegend"));
    QHBoxLayout *row = bareRow(this, 14);
    // Makes one pair and returns its label, so the caller can keep the one that changes. The order
    // of the calls below is the order on screen and in texts().
    const auto item = [&](Mark mark, const QString &text) {
        auto *box = new QWidget(this);
        QHBoxLayout *line = bareRow(box, 5);
        line->addWidget(new LegendMark(mark, box), 0, Qt::AlignVCenter);
        auto *label = new TextLabel(text, uiFont(11.5), RDColor::muted, box);
        label->setKeepsIdealWidth(true);
        line->addWidget(label, 0, Qt::AlignVCenter);
        row->addWidget(box);
        m_texts.append(label);
        return label;
    };
    m_then = item(Mark::ring, QStringLiteral("Then"));
    item(Mark::triangle, QStringLiteral("Now"));
    item(Mark::band, QStringLiteral("Top 10"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CompareLegend::setBest(bool best)
{
    m_best = best;
    // The label in m_texts is this same object, so texts() gives "Best", "Now", "Top 10" after
    // setBest(true).
    m_then->setText(best ? QStringLiteral("Best") : QStringLiteral("Then"));
}

QStringList CompareLegend::texts() const
{
    QStringList texts;
    for (const TextLabel *label : m_texts)
        texts.append(label->text());
    return texts;
}

} // namespace velmora::rankings
