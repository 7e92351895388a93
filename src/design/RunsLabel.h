#pragma once

#include "design/Palette.h"

#include <QFont>
#include <QWidget>

#include <vector>

namespace velmora {

// A wrapping line of plain-text runs, each with its own weight and palette colour (resolved at paint
// time), e.g. a bold lead-in followed by secondary detail that flows on under it.
class RunsLabel final : public QWidget
{
    Q_OBJECT

public:
    struct Run
    {
        QString text;
        DynamicColor colour;
        QFont::Weight weight = QFont::Normal;
    };

    explicit RunsLabel(const QFont &font, QWidget *parent = nullptr);

    void setRuns(std::vector<Run> runs);
    const std::vector<Run> &runs() const { return m_runs; }
    // The lines' horizontal alignment (left unless set).
    void setAlignment(Qt::Alignment alignment);
    // The runs joined, as read out and as tests compare.
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<Run> m_runs;
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace velmora
