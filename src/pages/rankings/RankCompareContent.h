#pragma once

#include "pages/shared/ranks/RankCompareData.h"
#include "store/TrackedApp.h"

#include <QWidget>

#include <functional>

namespace velmora {
class TextLabel;
namespace ranks {
class RankMovesChart;
}
}

namespace velmora::rankings {

using ranks::RankCompareData;

// The chart mode for one comparison payload: the moves chart, or a sentence saying why nothing moved.
// Made once and fed again, so the chart (and its "show all") stays while the comparison changes.
class RankCompareContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankCompareContent)

public:
    struct Input
    {
        std::optional<RankCompareData> data; // none: nothing to show
        QList<TrackedApp> apps;
        friend bool operator==(const Input &, const Input &) = default;
    };
    // Opens a search's deep dive: the app it belongs to, its keyword id and term.
    using Open = std::function<void(const QString &appId, const QString &keywordId, const QString &term)>;

    explicit RankCompareContent(Open open, QWidget *parent = nullptr);

    void setInput(const Input &input);
    ranks::RankMovesChart *chart() const { return m_chart; }
    // The app a move belongs to: the payload's own map when it names one, else the first app.
    QString ownerOf(const RankCompareData::Move &move) const;

private:
    Open m_open;
    Input m_input;
    TextLabel *m_empty = nullptr;
    ranks::RankMovesChart *m_chart = nullptr;
};

} // namespace velmora::rankings
