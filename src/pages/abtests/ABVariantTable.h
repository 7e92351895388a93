#pragma once

#include "pages/abtests/ABVariant.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace velmora {
class TextLabel;
}

namespace velmora::abtests {

class ConfidenceMeter;

// The numbers of a test's variants: counts, conversion, change against the original and the chance
// to beat it. Of three column sets (impressions, page views, downloads; page views, downloads;
// downloads) the first that fits the width is shown. Fed again with as many variants, it keeps its
// cells and changes their figures in place; another count of variants lays the grids out anew.
class ABVariantTable final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ABVariantTable)

public:
    struct Input
    {
        QList<ABVariant> variants;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit ABVariantTable(QList<ABVariant> variants, QWidget *parent = nullptr);

    void setInput(const Input &input);
    const Input &input() const { return m_input; }

    // The column set shown: 0 for all three counts, 1 without impressions, 2 downloads only.
    int shownLayout() const { return m_shown; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // One variant's cells in one grid.
    struct RowCells
    {
        TextLabel *name = nullptr;
        QLabel *mark = nullptr;
        QList<TextLabel *> counts;
        TextLabel *conversion = nullptr;
        TextLabel *change = nullptr;
        ConfidenceMeter *meter = nullptr;
    };

    void makeGrids();
    QWidget *makeGrid(int layout);
    void fillGrid(int layout);
    void chooseLayout(int width);

    Input m_input;
    QList<QWidget *> m_grids;
    QList<QList<RowCells>> m_cells; // per grid, per variant
    TextLabel *m_needsMore = nullptr;
    int m_shown = 0;
};

} // namespace velmora::abtests
