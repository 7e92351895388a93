#pragma once

#include "pages/competitors/CompetitorsModel.h"
#include "pages/competitors/RivalCards.h"
#include "pages/shared/PageContext.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QMenu;

namespace velmora {
class PaintedTargets;
}

namespace velmora::competitors {

// The tracked competitors without a role, as cards in columns at least 300 wide, all drawn by this one
// widget. A card shows the owning app's icon (pages of several apps only), the competitor's icon and
// name, its "Their ranks" link and options button, and its week. The link and the options button are
// painted controls: they take the focus (Tab walks them), answer Return and clicks, and are named to
// assistive tools like the owner's icon; tooltips and the context menu are found by position. A new
// input redraws the grid in place: the widget, its focus, hover and scroll position stay.
class AlsoTrackedGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlsoTrackedGrid)

public:
    struct Input
    {
        QList<RivalPair> pairs;
        bool severalApps = false;
        friend bool operator==(const Input &, const Input &) = default;
    };

    AlsoTrackedGrid(OpenCompetitor open, const PageContext &context, QWidget *parent = nullptr);
    AlsoTrackedGrid(const QList<RivalPair> &pairs, bool severalApps, OpenCompetitor open, const PageContext &context,
                    QWidget *parent = nullptr);

    // An equal input returns at once.
    void setInput(const Input &input);
    const Input &input() const { return m_input; }
    PaintedTargets *targets() const { return m_targets; }
    // The key of a card's painted controls: "<key>/open", "<key>/more", "<key>/owner".
    static QString cardKey(const RivalPair &pair);
    // The options menu of a card, open under its button; it closes itself and goes when used.
    QMenu *openMenu(qsizetype card, QPoint globalPos);

    qsizetype count() const { return m_cards.size(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where one card and its parts lie at the present width (null rectangles for parts it does not show).
    struct Parts
    {
        QRect card; // with the room for its shadow
        QRect ownerIcon;
        QRect icon;
        QRect name;
        QRect open;
        QRect more;
        QRect week; // the week summary's parts below, from its drawing
        QRect badge;
        QRect quiet; // "No shared searches this week"
        QRect bar;
        QRect line;
        std::vector<QRect> chips;
    };
    const Parts &parts(qsizetype card) const { return m_cards.at(card).parts; }
    // The card at a point, or -1.
    qsizetype cardAt(const QPoint &pos) const;
    // The tooltip shown at a point, empty where there is none.
    QString toolTipAt(const QPoint &pos) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Card
    {
        RivalPair pair;
        bool showsOwner = false;
        std::optional<WeekDrawing> week;
        int height = 0;
        Parts parts;
    };

    int cardHeight(const Card &card) const;
    Parts cardParts(const Card &card, const QRect &cell) const;
    void layoutCards();
    void paintControls(QPainter &painter, const Card &card) const;
    void pressed(const QString &key, QPoint at);

    OpenCompetitor m_open;
    PageContext m_context;
    PaintedTargets *m_targets;
    Input m_input;
    std::vector<Card> m_cards;
    int m_laidOutWidth = -1;
    QPointer<QMenu> m_menu;
};

} // namespace velmora::competitors
