#pragma once

#include "pages/competitors/CompetitorsModel.h"
#include "pages/competitors/RivalCards.h"
#include "pages/shared/PageContext.h"

#include <QWidget>

#include <array>
#include <vector>

namespace velmora::competitors {

// The tracked competitors without a role, as cards in columns at least 300 wide, drawn by one widget.
// A card shows the owning app's icon (pages of several apps only), the competitor's icon and name, its
// "Their ranks" link and options button, and its week. The link, the options button and the owner's
// icon are widgets of their own (they take focus or name the app to assistive tools); tooltips and the
// context menu are found by position.
class AlsoTrackedGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlsoTrackedGrid)

public:
    AlsoTrackedGrid(const QList<RivalPair> &pairs, bool severalApps, OpenCompetitor open, const PageContext &context,
                    QWidget *parent = nullptr);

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
    struct Chip
    {
        QString term;
        bool up = false;
        QString help;
        int natural = 0; // the chip's width for its whole term
        QString shown; // the term as it fits the chip's laid-out width
    };
    // "Ahead of you on N of M shared searches" in three runs (the count bold), measured once.
    struct AheadLine
    {
        QString before;
        QString count;
        QString after;
        std::array<int, 3> widths {};
    };
    struct Card
    {
        RivalPair pair;
        bool showsOwner = false;
        QString shipped;
        int shippedWidth = 0;
        QString shownShipped; // cut to the badge's laid-out width
        AheadLine ahead;
        std::vector<Chip> chips;
        QWidget *ownerIcon = nullptr;
        QWidget *open = nullptr;
        QWidget *more = nullptr;
        Parts parts;
        QString shownName; // the name elided to its part's width
    };

    int cardHeight(const Card &card) const;
    Parts cardParts(const Card &card, const QRect &cell) const;
    void layoutCards();
    void paintWeek(QPainter &painter, const Card &card) const;

    PageContext m_context;
    std::vector<Card> m_cards;
    int m_laidOutWidth = -1;
};

} // namespace velmora::competitors
