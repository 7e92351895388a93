#pragma once

#include "pages/abtests/ABVariant.h"

#include <QList>
#include <QWidget>

class QGridLayout;

namespace velmora::abtests {

// The numbers of a test's variants: counts, conversion, change against the original and the chance
// to beat it. Of three column sets (impressions, page views, downloads; page views, downloads;
// downloads) the first that fits the width is shown.
class ABVariantTable final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ABVariantTable)

public:
    explicit ABVariantTable(QList<ABVariant> variants, QWidget *parent = nullptr);

    // The column set shown: 0 for all three counts, 1 without impressions, 2 downloads only.
    int shownLayout() const { return m_shown; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeGrid(int layout);
    void chooseLayout(int width);

    QList<ABVariant> m_variants;
    QList<QWidget *> m_grids;
    int m_shown = 0;
};

} // namespace velmora::abtests
