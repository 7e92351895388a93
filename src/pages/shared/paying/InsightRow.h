#pragma once

#include "design/KeyedColumn.h"
#include "pages/shared/paying/RevenueContentModel.h"

#include <QHash>
#include <QWidget>

#include <vector>

namespace velmora::paying {

// The insight cards side by side, each made once for its label and kept while an insight of that label
// is shown: new texts are written into the card, and each bar row is kept for its channel or app and
// takes new figures in place.
// Hidden while there is no insight.
class InsightRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InsightRow)

public:
    using Input = std::vector<RevenueInsight>;

    explicit InsightRow(QWidget *parent = nullptr);

    // An equal input returns at once.
    void setInput(const Input &input);
    const Input &input() const { return m_input; }

private:
    void showBars(const QString &key, const RevenueInsight &insight);

    // The bars a card shows and their rows, one per channel or app.
    struct Bars
    {
        std::vector<InsightBar> bars;
        KeyedWidgets rows; // MiniBarRow
        bool gap = false; // the space above the first bar, added once
    };

    Input m_input;
    bool m_fed = false;
    KeyedWidgets m_cards;
    QHash<QString, Bars> m_bars;
};

} // namespace velmora::paying
