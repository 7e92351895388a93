#pragma once

#include "pages/posts/GrowthModel.h"

#include <QDate>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

namespace velmora::posts {

class GrowthTooltip;

// Daily first-time downloads stacked by App Store source, a dashed rule per release, and under them the
// lanes of posts by channel, releases and purchases on the same days. Pointing at a day picks it and
// shows its tooltip; the picked day is the chart's only state.
class GrowthChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrowthChart)

public:
    struct Input
    {
        std::vector<Day> days;
        std::vector<Post> posts;
        std::vector<GrowthRelease> releases;
        friend bool operator==(const Input &, const Input &) = default;
    };

    // `today` stands in for the axis when no day reads as a date.
    explicit GrowthChart(Input input, QDate today = QDate::currentDate(), QWidget *parent = nullptr);

    // New days keep the picked day while it is still on the chart; an equal input does nothing.
    void setInput(Input input);

    const std::optional<QDate> &selected() const { return m_selected; }
    // Picks the day under the pointer (none: the pointer left).
    void setSelected(std::optional<QDate> day);

    const GrowthDomain &domain() const { return m_domain; }
    const std::vector<GrowthBar> &bars() const { return m_bars; }
    const std::vector<LaneMark> &marks() const { return m_marks; }
    const QStringList &lanes() const { return m_lanes; }
    GrowthTooltip *tooltip() const { return m_tooltip; }
    QWidget *barPlot() const { return m_barPlot; }
    QWidget *lanePlot() const { return m_lanePlot; }
    // The plot area of the bars, in the chart's coordinates.
    QRectF barPlotRect() const;
    // The middle of a day's column, in the chart's coordinates.
    double dayX(const QDate &day) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class GrowthBarPlot;
    friend class GrowthLanePlot;
    // The domain, bars, rules, lanes and marks the plots paint, derived from the input.
    void deriveMarks();
    // The picked day's tooltip, kept while its texts stay.
    void showTooltip();
    void placeTooltip();

    Input m_input;
    QDate m_today;
    GrowthDomain m_domain;
    std::vector<GrowthBar> m_bars;
    std::vector<GrowthRelease> m_rules;
    std::vector<LaneMark> m_marks;
    QStringList m_lanes;
    std::optional<QDate> m_selected;
    bool m_fed = false;

    QWidget *m_barPlot;
    QWidget *m_lanePlot;
    GrowthTooltip *m_tooltip = nullptr;
};

} // namespace velmora::posts
