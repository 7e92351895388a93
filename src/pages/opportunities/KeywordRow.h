#pragma once

#include "design/KeyedColumn.h"
#include "pages/opportunities/OppTableTexts.h"
#include "pages/opportunities/OpportunitiesPayload.h"
#include "store/TrackedApp.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace velmora {
class RankChip;
class SymbolGlyph;
class TextLabel;
} // namespace velmora

namespace velmora::search {
class DemandDots;
}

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
    struct Input
    {
        std::optional<qint64> median;
        std::optional<qint64> today;
        std::optional<qint64> best;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit RankCell(const Input &input, QWidget *parent = nullptr);
    const Input &input() const { return m_input; }
    void setInput(const Input &input);

private:
    void showInput();

    Input m_input;
    RankChip *m_chip;
    TextLabel *m_today;
};

// "Demand": the demand dots and how early Apple suggests the search.
class DemandCell final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DemandCell)

public:
    using Input = std::optional<OpportunityRow::Demand>;

    explicit DemandCell(const Input &input, QWidget *parent = nullptr);
    const Input &input() const { return m_input; }
    void setInput(const Input &input);

private:
    void showInput();

    Input m_input;
    search::DemandDots *m_dots;
    TextLabel *m_label;
};

class OppRivalChip;

// "To beat": one chip per top-3 rival with its icon and ratings count, kept by the rival's place.
class RivalChips final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RivalChips)

public:
    using Input = QList<OpportunityRow::Rival>;

    explicit RivalChips(const Input &input, QWidget *parent = nullptr);
    const Input &input() const { return m_input; }
    void setInput(const Input &input);
    QList<OppRivalChip *> chips() const;

private:
    void showInput();

    Input m_input;
    TextLabel *m_none;
    KeyedColumn<OppRivalChip> m_chips;
};

// "Listed": how the listing covers the search's words, or the words it lacks (a chip per word, kept
// by the word).
class ListingCell final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingCell)

public:
    using Input = ListingCellContent;

    explicit ListingCell(const Input &input, QWidget *parent = nullptr);
    const Input &input() const { return m_input; }
    void setInput(const Input &input);

private:
    void showInput();

    Input m_input;
    SymbolGlyph *m_check;
    SymbolGlyph *m_plus;
    TextLabel *m_text;
    KeyedColumn<QWidget> m_words;
};

// The column titles over the rows.
class TableHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableHeader)

public:
    explicit TableHeader(bool showIcons, QWidget *parent = nullptr);
};

// One search of the table; the whole row is the click target and is tinted while hovered. A new
// input updates its cells in place, so its focus and hover stay.
class KeywordRow final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeywordRow)

public:
    struct Input
    {
        OpportunityRow row;
        std::optional<TrackedApp> app; // the icon leading the row on a page of several apps
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit KeywordRow(const Input &input, QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    void setInput(const Input &input);
    const OpportunityRow &row() const { return m_input.row; }
    bool isHovered() const { return m_hover; }
    RankCell *rankCell() const { return m_rank; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showIcon();

    Input m_input;
    bool m_hover = false;
    QHBoxLayout *m_layout;
    QWidget *m_icon = nullptr;
    TextLabel *m_term;
    RankCell *m_rank;
    DemandCell *m_demand;
    RivalChips *m_rivals;
    TextLabel *m_exact;
    ListingCell *m_listing;
};

// A fixed-width cell holding content at an alignment (the table's column frame).
QWidget *oppColumnCell(QWidget *content, int width, Qt::Alignment alignment, QWidget *parent);

} // namespace velmora::opportunities
