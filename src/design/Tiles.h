#pragma once

#include "design/KeyedColumn.h"
#include "design/Palette.h"
#include "design/TextFormat.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QWidget>

#include <optional>
#include <vector>

namespace velmora {

class AdaptiveGridLayout;
class StepIcon;
class TextLabel;

// A sparkline over the frame it is given: an area at 0.1 opacity under a 1.5-point line per run.
class MiniLine final : public QWidget
{
    Q_OBJECT

public:
    MiniLine(const std::vector<std::optional<double>> &values, DynamicColor colour, QWidget *parent = nullptr);
    void setValues(const std::vector<std::optional<double>> &values, DynamicColor colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<std::optional<double>> m_values;
    DynamicColor m_colour;
};

struct UpDownCounts
{
    std::int64_t up = 0;
    std::int64_t down = 0;
    friend bool operator==(const UpDownCounts &, const UpDownCounts &) = default;
};

// One metric tile of the growth pages.
struct GrowthTile
{
    QString id;
    QString label;
    QString value;
    std::optional<ChangeResult> delta;
    std::optional<QString> note;
    std::vector<std::optional<double>> spark;
    QString symbol;
    DynamicColor colour;
    DynamicColor tint;
    bool mono = false;
    std::optional<QString> help;
    bool selectable = true;
    std::optional<UpDownCounts> upDown;
    friend bool operator==(const GrowthTile &, const GrowthTile &) = default;
};

// The figure line of a tile with up and down counts: "▲ 1,234" and "▼ 5".
QString upText(std::int64_t up);
QString downText(std::int64_t down);

// One tile: a card that reads to assistive tools as one element, by its label, figures and change, with
// the figure as its value. A clickable tile is a button that the pointer, Return, Enter and Space press;
// it is a Tab stop (a click does not focus it), carries the selected state while it is on and draws the
// kit's focus ring while the keyboard focused it. Other tiles take no clicks and no focus.
class GrowthTileView final : public QAbstractButton
{
    Q_OBJECT

public:
    GrowthTileView(const GrowthTile &tile, bool on, QWidget *parent = nullptr);
    void setOn(bool on);
    bool isOn() const { return m_on; }
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }
    const GrowthTile &tile() const { return m_tile; }
    // Shows another tile's figures in the same widgets; whether it is on stays.
    void setTile(const GrowthTile &tile);
    // The narrowest the tile shows its caption whole.
    int wholeWidth() const;
    // The figure line the tile shows: its value, or its up and down counts.
    QString figureText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void showTile();

    GrowthTile m_tile;
    bool m_on;
    bool m_clickable = false;
    StepIcon *m_icon;
    TextLabel *m_label;
    TextLabel *m_value;
    TextLabel *m_up;
    TextLabel *m_down;
    TextLabel *m_delta;
    TextLabel *m_note;
    MiniLine *m_spark;
};

// Tiles side by side (12 apart), one height; where they get too narrow they wrap onto even lines. With a selection, selectable tiles are clickable and
// clicking writes their id; without one (nullopt), nothing is clickable or drawn selected. The arrow
// keys move the focus between the clickable tiles (Home and End to the first and last).
// Fed again, each tile is kept by its id, so a tile the user is on stays the same widget.
class GrowthTileRow final : public QWidget
{
    Q_OBJECT

public:
    struct Input
    {
        std::vector<GrowthTile> tiles;
        std::optional<QString> selected;
        bool offersSelection = false;
        friend bool operator==(const Input &, const Input &) = default;
    };

    GrowthTileRow(const std::vector<GrowthTile> &tiles, const std::optional<QString> &selected,
                  bool offersSelection, QWidget *parent = nullptr);
    explicit GrowthTileRow(const Input &input, QWidget *parent = nullptr);
    std::optional<QString> selected() const { return m_input.selected; }
    void setSelected(const QString &id);
    const std::vector<GrowthTileView *> &views() const { return m_views; }

    const Input &input() const { return m_input; }
    // Updates the kept tiles, makes those of new ids and retires those whose ids left; emits nothing.
    void setInput(const Input &input);

signals:
    void selectedChanged(const QString &id);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showTiles();
    void refresh();
    bool offers(const GrowthTile &tile) const { return m_input.offersSelection && tile.selectable; }

    Input m_input;
    std::vector<GrowthTileView *> m_views;
    KeyedColumn<GrowthTileView> m_keyed;
    AdaptiveGridLayout *m_row;
};

// A metric tile of the dashboard: icon and caption, a large figure (shrinks to 60 %, then elides) and
// an optional toned note, on a compact card.
class RDTile final : public QWidget
{
    Q_OBJECT

public:
    struct Input
    {
        QString symbol;
        QString label;
        QString value;
        std::optional<ChangeResult> note;
        DynamicColor colour;
        DynamicColor tint;
        friend bool operator==(const Input &, const Input &) = default;
    };

    RDTile(const QString &symbol, const QString &label, const QString &value, const std::optional<ChangeResult> &note,
           DynamicColor colour, DynamicColor tint, QWidget *parent = nullptr);
    explicit RDTile(const Input &input, QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    void setInput(const Input &input);
    // The narrowest the tile shows its caption whole.
    int wholeWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showInput();

    Input m_input;
    StepIcon *m_icon;
    TextLabel *m_label;
    TextLabel *m_figure;
    TextLabel *m_note;
};

// A row of tiles that keeps the columns of a full row of four (room left for missing tiles) and gives
// the tiles of a line the height of the tallest; where they get too narrow they wrap onto even lines. Either add tiles in order, then call finish(count), or feed the row
// its tiles with setInput, which keeps each tile by its key.
class TileRow final : public QWidget
{
    Q_OBJECT

public:
    struct Tile
    {
        QString key;
        RDTile::Input tile;
        friend bool operator==(const Tile &, const Tile &) = default;
    };
    struct Input
    {
        std::vector<Tile> tiles;
        // How many tiles the row stands for, when not as many as it shows.
        std::optional<int> count;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit TileRow(QWidget *parent = nullptr);
    explicit TileRow(const Input &input, QWidget *parent = nullptr);
    void addTile(QWidget *tile);
    // Keeps the room of a row that the caller says holds `count` tiles.
    void finish(int count);
    AdaptiveGridLayout *rowLayout() const { return m_row; }

    const Input &input() const { return m_input; }
    void setInput(const Input &input);
    RDTile *tile(const QString &key) const { return m_keyed.find(key); }

private:
    // Room for `count` tiles where fewer are shown.
    void keepRoomFor(int count);

    AdaptiveGridLayout *m_row;
    Input m_input;
    bool m_fed = false;
    KeyedColumn<RDTile> m_keyed;
};

} // namespace velmora
