#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <optional>

namespace velmora {

class TextLabel;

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
        friend bool operator==(const Counts &, const Counts &) = default;
    };

    explicit RanksLegend(const Counts &counts, QWidget *parent = nullptr);

    // Shows other counts on the same widgets.
    void setCounts(const Counts &counts);

private:
    static constexpr std::size_t kBands = 3; // top 3, 10 and 50; the fourth column is the tracked count

    void showCounts(const Counts &counts);

    Counts m_shown;
    std::array<TextLabel *, 4> m_counts {};
    std::array<TextLabel *, kBands> m_shares {};
    std::array<TextLabel *, kBands> m_changes {};
};

} // namespace velmora
