#pragma once

#include "pages/posts/MarketingRecords.h"
#include "pages/posts/MarketingStyle.h"
#include "pages/posts/MarketingTexts.h"

#include <QDate>
#include <QWidget>

class QGridLayout;

namespace velmora {
class Card;
class TextLabel;
}

namespace velmora::posts {

class GrowthChart;
class PostsTable;

// The four headline tiles of a run of growth days: one row of four where it fits, else two rows of two.
class GrowthTiles final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrowthTiles)

public:
    explicit GrowthTiles(const GrowthTotals &totals, QWidget *parent = nullptr);
    void setTotals(const GrowthTotals &totals);
    QList<MktTile *> tileViews() const { return m_tiles; }
    bool isOneRow() const { return m_oneRow; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(bool oneRow);

    QGridLayout *m_grid;
    QList<MktTile *> m_tiles;
    bool m_oneRow = true;
};

// Where the period's first-time downloads came from and what they earned: the tiles, the chart of
// sources with the lanes of posts, releases and purchases, and the posts table.
class Growth final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Growth)

public:
    // `first` and `last` are the period's first and last day ("yyyy-MM-dd"), both included.
    Growth(const GrowthData &data, const QString &first, const QString &last, QWidget *parent = nullptr);

    // Keeps the chart's picked day and the table's sort and show-all.
    void setInput(const GrowthData &data, const QString &first, const QString &last);
    void setLinkOpener(LinkOpener opener);
    // The day the chart stands in for its axis when no day reads as a date (tests pin it).
    void setToday(const QDate &today);

    GrowthTiles *tiles() const { return m_tiles; }
    // None while the range holds no day.
    GrowthChart *chart() const { return m_chart; }
    PostsTable *postsTable() const { return m_table; }

private:
    void refresh();

    GrowthData m_data;
    QString m_first, m_last;
    QDate m_today = QDate::currentDate();

    Card *m_emptyCard;
    QWidget *m_body;
    TextLabel *m_onlyPosts;
    GrowthTiles *m_tiles;
    Card *m_chartCard;
    GrowthChart *m_chart = nullptr;
    PostsTable *m_table;
};

} // namespace velmora::posts
