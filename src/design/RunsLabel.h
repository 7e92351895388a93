#pragma once

#include "design/Palette.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>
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
        friend bool operator==(const Run &, const Run &) = default;
    };

    explicit RunsLabel(const QFont &font, QWidget *parent = nullptr);

    // Equal runs change nothing.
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
    // Layouts ask for the hint and for heights at a few widths many times a pass, and each answer
    // shapes the whole text: the hint's width and the last two heights are kept until the runs change.
    mutable std::optional<int> m_hintWidth;
    mutable std::array<std::optional<std::pair<int, int>>, 2> m_heights;
};

} // namespace velmora
