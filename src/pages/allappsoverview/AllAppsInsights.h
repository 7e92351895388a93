#pragma once

#include "design/KeyedColumn.h"
#include "pages/allappsoverview/AllAppsBlockInputs.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace velmora {
class InsightCard;
}

namespace velmora::allappsoverview {

// The three insight cards side by side: "Biggest drop", "Best app", "Do this next". The cards are
// made once and fed: their texts and bars change in place, each bar kept for its step or app.
class AllAppsInsights final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AllAppsInsights)

public:
    using Input = InsightsInput;

    AllAppsInsights(const Input &input, overview::OpenAppPage open, QWidget *parent = nullptr);

    void setInput(const Input &input);

private:
    class BestAppLeading;

    void showDrop(const AllAppsDropCard &drop);
    void showBest(const BestAppCard &best, const QHash<QString, QUrl> &icons);
    void showActions(const Input &input);

    overview::OpenAppPage m_open;
    std::optional<Input> m_input;
    InsightCard *m_drop;
    QWidget *m_dropBars;
    KeyedWidgets m_dropRows;
    InsightCard *m_best;
    QWidget *m_bestBars;
    KeyedWidgets m_bestRows;
    QHash<QString, QPointer<BestAppLeading>> m_bestLeading;
    InsightCard *m_doThis;
    QPointer<QWidget> m_actions;
};

} // namespace velmora::allappsoverview
