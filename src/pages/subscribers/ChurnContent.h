#pragma once

#include "design/KeyedColumn.h"
#include "pages/shared/paying/RevenueContentModel.h"
#include "store/OverviewPeriod.h"

#include <QWidget>

namespace velmora::paying {
class TableCard;
}

namespace velmora::subscribers {

// What the churn page draws: the data and the period it was loaded for.
struct ChurnInput
{
    paying::RevenuePage page;
    OverviewPeriod period = OverviewPeriod::month;
    friend bool operator==(const ChurnInput &, const ChurnInput &) = default;
};

// The body of the churn page: who started and stopped paying in the period. Every block is made once
// for its key and kept while the data has it, so the "Who stopped" list keeps its show-all flag and
// the charts their pointer across payloads.
class ChurnContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChurnContent)

public:
    explicit ChurnContent(QWidget *parent = nullptr);

    // An equal input returns at once.
    void setInput(const ChurnInput &input);
    const ChurnInput &input() const { return m_input; }
    // Null while the page shows no one who stopped.
    paying::TableCard *whoStopped() const;
    QWidget *block(const QString &key) const { return m_blocks.find(key); }
    QStringList blockKeys() const { return m_blocks.keys(); }

private:

    ChurnInput m_input;
    bool m_drawn = false;
    KeyedWidgets m_blocks;
};

} // namespace velmora::subscribers
