#pragma once

#include "pages/keywords/DeepDive.h"

#include <QDate>
#include <QList>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <optional>

namespace velmora::keywords {

// The "Top 10 by day" grid: one column of ten cells per day of the window, laid out by pure arithmetic
// so the painted grid and its tests share it.
namespace toptenbyday {

inline constexpr double cellSide = 30;
inline constexpr double spacing = 4;
inline constexpr double headerHeight = 16;
inline constexpr double labelWidth = 18;
inline constexpr double bottomPadding = 6;
inline constexpr int rows = 10;

struct Header
{
    QRectF rect;
    QString text; // "Today" or "Mar 3"
    bool today = false;
    std::optional<QString> toolTip; // the long day, for "Today" only
};

enum class CellKind { notChecked, app };

struct Cell
{
    QRectF rect;
    CellKind kind = CellKind::app;
    int column = 0;
    int row = 0; // 0 for position 1
    qint64 appStoreId = 0;
    bool own = false;
    bool onChart = false;
    double opacity = 1;
    std::optional<QUrl> icon;
    QString toolTip;
    QString name; // the app's, for assistive tools
};

struct Layout
{
    QSizeF size;
    QList<QRectF> rowLabels; // positions 1 to 10
    QList<Header> headers;
    QList<Cell> cells; // empty places have none
};

Layout layout(const DeepDive &dive, const QList<qint64> &compared, const QDate &today);
// The cell under a point, if any.
std::optional<Cell> cellAt(const Layout &layout, QPointF point);
// The whole grid's help text, which changes once an app is on the chart.
QString gridToolTip(const QList<qint64> &compared);

} // namespace toptenbyday
} // namespace velmora::keywords
