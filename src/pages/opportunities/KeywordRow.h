#pragma once

#include "pages/opportunities/KeywordRowFace.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

namespace velmora {
class PaintedTargets;
}

namespace velmora::opportunities {

// The column titles over the rows.
class TableHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableHeader)

public:
    explicit TableHeader(bool showIcons, QWidget *parent = nullptr);

    // The titles stand over columns only: the table hides them while its rows stack.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

    // What the titles need, as the rows' needs count them (the search's title left out).
    OppColumnNeeds titleNeeds() const;
    // The table's needs: the titles then stand over the rows' cells at every width.
    void setColumnNeeds(const OppColumnNeeds &needs);

private:
    class Row;
    void placeColumns(int width);

    bool m_showIcons;
    std::array<QWidget *, oppColumn::count> m_cells{};
    std::array<QWidget *, oppColumn::count> m_titles{};
    std::optional<OppColumnNeeds> m_needs;
};

// One search of the table; the whole row is the click target and is tinted while hovered. Its cells
// are painted: each piece that shows a text or a picture is a painted node for assistive tools, with
// the tooltip its cell shows. A new input repaints the row in place, so its focus and hover stay.
class KeywordRow final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeywordRow)

public:
    using Input = KeywordRowInput;

    explicit KeywordRow(const Input &input, QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    void setInput(const Input &input);
    // The needs of the whole table, so that this row's columns line up with the others'; alone, the
    // row's columns follow its own cells.
    void setColumnNeeds(const OppColumnNeeds &needs);
    const OpportunityRow &row() const { return m_input.row; }
    bool isHovered() const { return m_hover; }
    // What the row shows, and its painted pieces (what assistive tools read of it, in reading order),
    // placed while the row is shown.
    const KeywordRowFace &face() const { return m_face; }
    const PaintedTargets &pieces() const { return *m_targets; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showInput();
    const OppColumnNeeds &needs() const { return m_tableNeeds ? *m_tableNeeds : m_face.needs; }
    void relayout();
    const KeywordRowGeometry &geometry();
    void placePieces();

    Input m_input;
    KeywordRowFace m_face;
    std::optional<OppColumnNeeds> m_tableNeeds;
    std::optional<KeywordRowGeometry> m_geometry;
    PaintedTargets *m_targets;
    bool m_hover = false;
    bool m_piecesPlaced = false; // false while hidden with pieces of an older size or input
};

// A fixed-width cell holding content at an alignment (the table's column frame).
QWidget *oppColumnCell(QWidget *content, int width, Qt::Alignment alignment, QWidget *parent);

} // namespace velmora::opportunities
