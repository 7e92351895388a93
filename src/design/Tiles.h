#pragma once

#include "design/Palette.h"
#include "design/TextFormat.h"

#include <QHBoxLayout>
#include <QWidget>

#include <optional>
#include <vector>

namespace velmora {

class StepIcon;

// A sparkline over the frame it is given: an area at 0.1 opacity under a 1.5-point line per run.
class MiniLine final : public QWidget
{
    Q_OBJECT

public:
    MiniLine(const std::vector<std::optional<double>> &values, DynamicColor colour, QWidget *parent = nullptr);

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
};

// The figure line of a tile with up and down counts: "▲ 1,234" and "▼ 5".
QString upText(std::int64_t up);
QString downText(std::int64_t down);

class GrowthTileView final : public QWidget
{
    Q_OBJECT

public:
    GrowthTileView(const GrowthTile &tile, bool on, QWidget *parent = nullptr);
    void setOn(bool on);
    bool isOn() const { return m_on; }
    const GrowthTile &tile() const { return m_tile; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    GrowthTile m_tile;
    bool m_on;
    StepIcon *m_icon;
};

// Tiles side by side (12 apart), one height. With a selection, selectable tiles are clickable and
// clicking writes their id; without one (nullopt), nothing is clickable or drawn selected.
class GrowthTileRow final : public QWidget
{
    Q_OBJECT

public:
    GrowthTileRow(const std::vector<GrowthTile> &tiles, const std::optional<QString> &selected,
                  bool offersSelection, QWidget *parent = nullptr);
    std::optional<QString> selected() const { return m_selected; }
    void setSelected(const QString &id);
    const std::vector<GrowthTileView *> &views() const { return m_views; }

signals:
    void selectedChanged(const QString &id);

private:
    void refresh();

    std::optional<QString> m_selected;
    bool m_offersSelection;
    std::vector<GrowthTileView *> m_views;
};

// A metric tile of the dashboard: icon and caption, a large figure (shrinks to 60 %, then elides) and
// an optional toned note, on a compact card.
class RDTile final : public QWidget
{
    Q_OBJECT

public:
    RDTile(const QString &symbol, const QString &label, const QString &value, const std::optional<ChangeResult> &note,
           DynamicColor colour, DynamicColor tint, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A row of tiles that keeps the width of a full row of four (fillers for missing tiles) and gives all
// tiles the height of the tallest. Add tiles in order, then call finish(count).
class TileRow final : public QWidget
{
    Q_OBJECT

public:
    explicit TileRow(QWidget *parent = nullptr);
    void addTile(QWidget *tile);
    // Adds the fillers for a row that the caller says holds `count` tiles.
    void finish(int count);
    QHBoxLayout *rowLayout() const { return m_row; }

private:
    QHBoxLayout *m_row;
};

} // namespace velmora
