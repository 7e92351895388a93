#pragma once

#include "pages/top10/Top10Payload.h"

#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSet>
#include <QString>

#include <array>
#include <map>
#include <optional>

namespace velmora::top10 {

// One chip of a rank cell, classified against the column before.
struct RankChip
{
    QString id;
    QString term;
    bool isNew = false;
    std::int64_t move = 0; // positive: climbed that many places since the column before
    std::optional<std::int64_t> previousRank;

    QString toolTip() const;
    friend bool operator==(const RankChip &, const RankChip &) = default;
};

// One search of a column's out row: in the top 10 after an earlier release, not in this column's.
struct OutEntry
{
    QString id;
    std::optional<std::int64_t> rank;
    bool onlyFollowed = false; // listed only because the search is followed
    bool justLeft = false; // in the top 10 of the column just before
    friend bool operator==(const OutEntry &, const OutEntry &) = default;
};

QString outEntryToolTip(const OutEntry &entry);

namespace grid10 {
inline constexpr int chipHeight = 18;
inline constexpr int chipGap = 4;
inline constexpr int minColumnWidth = 172;
inline constexpr int labelWidth = 48;
inline constexpr int headerHeight = 56;
} // namespace grid10

// The grid's tables for one app, worked out once from the columns and keywords; only the followed
// search's extra out entries are added on each ask.
class Top10GridModel final
{
public:
    Top10GridModel(QList<ReleaseColumn> columns, QList<Top10Keyword> keywords);

    const QList<ReleaseColumn> &columns() const { return m_columns; }
    const QList<Top10Keyword> &keywords() const { return m_keywords; }
    const QHash<QString, QString> &keywordTerms() const { return m_terms; }
    QString termOf(const QString &id) const;

    // The followed id when it is still a keyword; nothing otherwise.
    std::optional<QString> validPicked(const std::optional<QString> &picked) const;
    // A click on a chip of id: follows it, or ends the following when it is the followed one.
    std::optional<QString> togglePick(const std::optional<QString> &picked, const QString &id) const;

    QSet<QString> top10Set(qsizetype column) const;
    // The chips of rank r (1 to 10) in a column, by term (a missing term sorts as empty).
    QList<RankChip> rankChips(qsizetype column, int rank) const;
    QList<OutEntry> outEntries(qsizetype column, const std::optional<QString> &followed) const;
    bool showsOutRow(const std::optional<QString> &followed) const;

    // Ten row heights, the same in every column: as many chips as the fullest cell of the rank holds.
    std::array<int, 10> rowHeights() const;
    int outHeight(const std::optional<QString> &followed) const;

    QString explanation() const;

private:
    // A column's chips, cell by cell for ranks 1 to 10.
    std::array<QList<RankChip>, 10> classifyRankChips(qsizetype column) const;
    // `earlierTop`: every search in the top 10 of a column before this one.
    QList<OutEntry> regularOutEntries(qsizetype column, const QSet<QString> &earlierTop) const;

    QList<ReleaseColumn> m_columns;
    QList<Top10Keyword> m_keywords;
    QHash<QString, QString> m_terms;
    QList<QSet<QString>> m_top10Sets; // per column
    QList<QList<RankChip>> m_rankCells; // per column, ranks 1 to 10
    QList<QList<OutEntry>> m_outCells; // per column, without a followed search
};

// Curves joining the followed chip of each column to its chip in the next column; a column without
// one breaks the line.
QPainterPath connectorPath(const std::map<qsizetype, QRectF> &chips);

} // namespace velmora::top10
