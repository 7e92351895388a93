#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace velmora {

// "▲ 3" for a rise, "▼ 2" for a fall of 2; none for no change or none known.
std::optional<QString> rankChangeMark(std::optional<qint64> change);

// The four columns under a ranks bar: "Top 3", "Top 10", "Top 50" with their counts, shares of the
// tracked searches and changes, and "Tracked" with its count.
class RanksLegend final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RanksLegend)

public:
    struct Counts
    {
        qint64 top3 = 0;
        qint64 top10 = 0;
        qint64 top50 = 0;
        qint64 tracked = 0;
        std::optional<qint64> top10Change;
        std::optional<qint64> top3Change;
        std::optional<qint64> top50Change;
        std::optional<QString> changeHelp; // the changes' tooltip
    };

    explicit RanksLegend(const Counts &counts, QWidget *parent = nullptr);
};

} // namespace velmora
