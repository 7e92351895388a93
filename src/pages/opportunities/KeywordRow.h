#pragma once

#include "pages/opportunities/OpportunitiesPayload.h"
#include "store/TrackedApp.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace velmora::opportunities {

// The widths of the searches table's fixed columns; the search column takes what is left.
namespace oppColumn {
inline constexpr int icon = 18;
inline constexpr int you = 64;
inline constexpr int demand = 96;
inline constexpr int toBeat = 196;
inline constexpr int names = 56;
inline constexpr int listed = 168;
inline constexpr int spacing = 10;
} // namespace oppColumn

// "You": the rank chip of the median rank, and the latest day's rank under it when they differ.
class RankCell final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankCell)

public:
    RankCell(std::optional<qint64> median, std::optional<qint64> today, std::optional<qint64> best,
             QWidget *parent = nullptr);
};

// "Demand": the demand dots and how early Apple suggests the search.
class DemandCell final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DemandCell)

public:
    explicit DemandCell(const std::optional<OpportunityRow::Demand> &demand, QWidget *parent = nullptr);
};

// "To beat": one chip per top-3 rival with its icon and ratings count.
class RivalChips final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RivalChips)

public:
    explicit RivalChips(const QList<OpportunityRow::Rival> &rivals, QWidget *parent = nullptr);
};

// "Listed": how the listing covers the search's words, or the words it lacks.
class ListingCell final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingCell)

public:
    explicit ListingCell(const OpportunityRow &row, QWidget *parent = nullptr);
};

// The column titles over the rows.
class TableHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableHeader)

public:
    explicit TableHeader(bool showIcons, QWidget *parent = nullptr);
};

// One search of the table; the whole row is the click target and is tinted while hovered.
class KeywordRow final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeywordRow)

public:
    KeywordRow(const OpportunityRow &row, const std::optional<TrackedApp> &app, QWidget *parent = nullptr);

    const OpportunityRow &row() const { return m_row; }
    bool isHovered() const { return m_hover; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    OpportunityRow m_row;
    bool m_hover = false;
    QHBoxLayout *m_layout;
};

// A fixed-width cell holding content at an alignment (the table's column frame).
QWidget *oppColumnCell(QWidget *content, int width, Qt::Alignment alignment, QWidget *parent);

} // namespace velmora::opportunities
