/*
 * Turns a deep dive's days into the geometry and content of a grid that a painter can draw and a
 * pointer can be tested against. The layout function places row labels, then walks the days left
 * to right, adding one header per day and up to ten cells below it. Names and icons come from the
 * dive's catalog through a small cache that lives for one call. Nothing is kept between calls, so
 * a change in the dive, the compared apps or the date needs a new layout.
 */
#include "pages/keywords/TopTenByDay.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "store/TextFormats.h"

#include <QHash>

namespace velmora::keywords::toptenbyday {

namespace {

// The grid names an unknown app by id only: the competitor's name is for the chart's own labels.
QString topTenCellName(const DeepDive &dive, qint64 id, bool own)
{
    // The catalog is keyed by the id as decimal text, so the number is converted before the
    // lookup.
    const auto entry = dive.catalog.constFind(QString::number(id));
    if (entry != dive.catalog.cend())
        return entry->name;
    return own ? dive.app.name : QStringLiteral("App ") + QString::number(id);
}

} // namespace

Layout layout(const DeepDive &dive, const QList<qint64> &compared, const QDate &today)
{
    Layout out;
    // Each cell takes its side plus one gap: 30 + 4 = 34. The first column starts at 18 + 4 = 22,
    // so the third day (c = 2) sits at x = 22 + 2 * 34 = 90.
    const double step = cellSide + spacing;
    const double gridTop = headerHeight + spacing;
    for (int r = 0; r < rows; ++r)
        out.rowLabels.append(QRectF(0, gridTop + r * step, labelWidth, cellSide));
    const double firstColumn = labelWidth + spacing;
    const QString todayText = today.toString(QStringLiteral("yyyy-MM-dd"));
    // The same few apps fill every day: each one's icon and name are looked up once.
    struct KnownApp
    {
        std::optional<QUrl> icon;
        QString name;
    };
    QHash<qint64, KnownApp> known;
    // The returned reference points into the hash and may dangle after the next insert, so the
    // caller copies what it needs before asking for another app.
    const auto appOf = [&](qint64 id, bool own) -> const KnownApp & {
        auto found = known.find(id);
        if (found == known.end()) {
            KnownApp app { std::nullopt, topTenCellName(dive, id, own) };
            const auto entry = dive.catalog.constFind(QString::number(id));
            if (entry != dive.catalog.cend())
                app.icon = appIconUrl(entry->iconUrl);
            found = known.insert(id, app);
        }
        return *found;
    };
    for (qsizetype c = 0; c < dive.days.size(); ++c) {
        const DeepDive::Day &day = dive.days.at(c);
        const double x = firstColumn + double(c) * step;
        const QString shortDay = dayText(day.date);
        Header header { QRectF(x, 0, cellSide, headerHeight), shortDay, false, std::nullopt };
        const bool last = day.date == dive.days.last().date;
        // Dates in yyyy-MM-dd form sort as text in calendar order, so a plain string comparison is
        // enough once the first ten characters parse as a day.
        if (last && day.date.size() >= 10 && parseUtcDayString(QStringView(day.date).left(10)) && day.date.left(10) >= todayText) {
            header.text = QStringLiteral("Today");
            header.today = true;
            header.toolTip = dayText(day.date, DayYear::shown);
        }
        out.headers.append(header);
        for (int r = 0; r < rows; ++r) {
            const QRectF rect(x, gridTop + r * step, cellSide, cellSide);
            if (day.missed) {
                out.cells.append(Cell { rect, CellKind::notChecked, int(c), r, 0, false, false, 1, std::nullopt, QString() });
                continue;
            }
            // A list shorter than ten or an empty position yields no cell, so the cell list can't
            // be indexed by column and row.
            if (r >= day.topAppIds.size() || !day.topAppIds.at(r))
                continue;
            Cell cell { rect, CellKind::app, int(c), r, *day.topAppIds.at(r), false, false, 1, std::nullopt, QString() };
            cell.own = cell.appStoreId == dive.app.appStoreId;
            cell.onChart = compared.contains(cell.appStoreId);
            cell.opacity = cell.own || cell.onChart || compared.isEmpty() ? 1.0 : 0.35;
            const KnownApp &app = appOf(cell.appStoreId, cell.own);
            cell.icon = app.icon;
            cell.name = app.name;
            cell.toolTip = QStringLiteral("#") + QString::number(r + 1) + QLatin1Char(' ') + app.name + QStringLiteral(" on ") + shortDay;
            if (!cell.own)
                cell.toolTip += QStringLiteral(". Click to ") + (cell.onChart ? QStringLiteral("take it off") : QStringLiteral("show it on")) + QStringLiteral(" the chart");
            out.cells.append(cell);
        }
    }
    // The last column has no gap after it, hence the subtraction: seven days give 22 + 7 * 34 - 4
    // = 256.
    const double width = dive.days.isEmpty() ? labelWidth : firstColumn + double(dive.days.size()) * step - spacing;
    out.size = QSizeF(width, gridTop + rows * step - spacing + bottomPadding);
    return out;
}

// Points in the gaps between cells, over headers or over empty places give no cell.
std::optional<Cell> cellAt(const Layout &layout, QPointF point)
{
    for (const Cell &cell : layout.cells) {
        if (cell.rect.contains(point))
            return cell;
    }
    return std::nullopt;
}

QString gridToolTip(const QList<qint64> &compared)
{
    return compared.isEmpty() ? QStringLiteral("Click an app to see its rank on the chart") : QStringLiteral("Click an app again to take it off the chart");
}

} // namespace velmora::keywords::toptenbyday
