/*
 * Works out, for one app, which searches sit at ranks 1 to 10 in each release column and which
 * have fallen out, so that drawing code only looks results up. The constructor builds the tables
 * in a fixed order, terms, then top 10 sets, then cells, since each step reads the earlier ones;
 * after that the methods only read. The followed search isn't kept here: callers pass it in, and
 * it affects only the out row. The last function turns chip rectangles already placed by a layout
 * into connecting curves.
 */
#include "pages/top10/Top10Grid.h"

#include "design/TextFormat.h"

#include <algorithm>

namespace velmora::top10 {

QString RankChip::toolTip() const
{
    // classifyRankChips sets either isNew or previousRank, not both. A search that held its rank
    // has a previousRank but a move of 0, so it gets no text, like a chip with nothing to compare
    // against.
    if (isNew)
        return QStringLiteral("New to the top 10 with this release");
    if (move != 0 && previousRank)
        return QStringLiteral("Was #") + plainIntegerText(*previousRank) + QStringLiteral(" after the release before");
    return QString();
}

QString outEntryToolTip(const OutEntry &entry)
{
    // The flags don't meet in one entry: regularOutEntries sets only justLeft, and outEntries adds
    // the followed search with only onlyFollowed.
    if (entry.justLeft)
        return QStringLiteral("Dropped out of the top 10 with this release");
    if (entry.onlyFollowed)
        return QStringLiteral("Not in the top 10 after this release");
    return QStringLiteral("Out of the top 10 since an earlier release");
}

Top10GridModel::Top10GridModel(QList<ReleaseColumn> columns, QList<Top10Keyword> keywords)
    : m_columns(std::move(columns))
    , m_keywords(std::move(keywords))
{
    for (const Top10Keyword &keyword : m_keywords) {
        // With a repeated id the first keyword gives the term and later ones are ignored.
        if (!m_terms.contains(keyword.id))
            m_terms.insert(keyword.id, keyword.term);
    }
    // All the sets have to exist before the cells are built, because column j is classified
    // against the sets of both j and j - 1.
    for (const ReleaseColumn &column : m_columns) {
        const QStringList ids = column.top10Ids();
        m_top10Sets.append(QSet<QString>(ids.cbegin(), ids.cend()));
    }
    // Each column's ranks are walked once: its chips go to their rank's cell, and what earlier columns
    // had in their top 10 is carried along rather than gathered again for every column.
    QSet<QString> earlierTop;
    for (qsizetype j = 0; j < m_columns.size(); ++j) {
        const std::array<QList<RankChip>, 10> cells = classifyRankChips(j);
        // Exactly ten lists go in per column, in rank order, empty ones included. rankChips
        // depends on that: column 2, rank 3 is found at 2 * 10 + 3 - 1 = 22.
        for (const QList<RankChip> &cell : cells)
            m_rankCells.append(cell);
        // For column 0 earlierTop is still empty, so the first column has no regular out entries.
        m_outCells.append(regularOutEntries(j, earlierTop));
        earlierTop.unite(m_top10Sets.at(j));
    }
}

QString Top10GridModel::termOf(const QString &id) const
{
    // A ranked id without a keyword still gets a chip, with this mark as its text.
    return m_terms.value(id, QStringLiteral("?"));
}

std::optional<QString> Top10GridModel::validPicked(const std::optional<QString> &picked) const
{
    if (picked && m_terms.contains(*picked))
        return picked;
    return std::nullopt;
}

std::optional<QString> Top10GridModel::togglePick(const std::optional<QString> &picked, const QString &id) const
{
    // The comparison is with the valid pick, so an id whose keyword has gone counts as not
    // followed and is returned as the new pick.
    if (validPicked(picked) == id)
        return std::nullopt;
    return id;
}

QSet<QString> Top10GridModel::top10Set(qsizetype column) const
{
    // Column -1 is an ordinary request: the first column asks for the one before it and gets an
    // empty set.
    if (column < 0 || column >= m_top10Sets.size())
        return {};
    return m_top10Sets.at(column);
}

QList<RankChip> Top10GridModel::rankChips(qsizetype column, int rank) const
{
    if (column < 0 || column >= m_columns.size() || rank < 1 || rank > 10)
        return {};
    return m_rankCells.at(column * 10 + rank - 1);
}

std::array<QList<RankChip>, 10> Top10GridModel::classifyRankChips(qsizetype column) const
{
    std::array<QList<RankChip>, 10> cells;
    const ReleaseColumn &here = m_columns.at(column);
    const QSet<QString> previousTop = top10Set(column - 1);
    for (auto it = here.ranks.cbegin(); it != here.ranks.cend(); ++it) {
        // An entry may have no rank or one past 10. This test has to come first, since the rank is
        // dereferenced next and rank - 1 indexes the ten cells.
        if (!inTop10(it.value()))
            continue;
        const std::int64_t rank = *it.value();
        RankChip chip { it.key(), termOf(it.key()), false, 0, std::nullopt };
        if (column > 0) {
            const ReleaseColumn &before = m_columns.at(column - 1);
            const auto previous = before.ranks.constFind(it.key());
            // A search with no entry at all in the column before stays plain, neither new nor
            // moved. One that has an entry there but wasn't in the top 10 is new.
            if (previous != before.ranks.cend()) {
                if (!previousTop.contains(it.key())) {
                    chip.isNew = true;
                } else {
                    chip.previousRank = *previous;
                    // Going from 8 to 3 gives 8 - 3 = 5, a climb; from 3 to 8 gives -5. The double
                    // dereference relies on ids in the previous top 10 set having a rank.
                    chip.move = **previous - rank;
                }
            }
        }
        cells[std::size_t(rank - 1)].append(chip);
    }
    for (QList<RankChip> &chips : cells) {
        // Several searches can share a rank. The lookup bypasses termOf, so a missing term sorts
        // as empty, ahead of the others, although its chip reads "?".
        std::stable_sort(chips.begin(), chips.end(), [this](const RankChip &a, const RankChip &b) {
            return m_terms.value(a.id) < m_terms.value(b.id);
        });
    }
    return cells;
}

namespace {

// By rank, unranked last, then by id.
bool top10OutBefore(const OutEntry &a, const OutEntry &b)
{
    // A missing rank compares as 9000, which puts it after every rank below that.
    const std::int64_t ra = a.rank.value_or(9000);
    const std::int64_t rb = b.rank.value_or(9000);
    if (ra != rb)
        return ra < rb;
    return a.id < b.id;
}

} // namespace

QList<OutEntry> Top10GridModel::regularOutEntries(qsizetype column, const QSet<QString> &earlierTop) const
{
    QList<OutEntry> entries;
    const ReleaseColumn &here = m_columns.at(column);
    const QSet<QString> &top = m_top10Sets.at(column);
    const QSet<QString> previousTop = top10Set(column - 1);
    for (const QString &id : earlierTop) {
        // A search in the top 10 of column 1 but not of 2 or 3 is justLeft in column 2 and a plain
        // out entry in column 3. The rank stays empty when the search has no entry here.
        if (!top.contains(id))
            entries.append(OutEntry { id, here.ranks.value(id), false, column >= 1 && previousTop.contains(id) });
    }
    // The entries come from a QSet, whose order isn't fixed; sorting by rank and then id gives the
    // same row every time.
    std::sort(entries.begin(), entries.end(), top10OutBefore);
    return entries;
}

QList<OutEntry> Top10GridModel::outEntries(qsizetype column, const std::optional<QString> &followed) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    // This is a copy, so adding the followed search below leaves the stored table as it was.
    QList<OutEntry> entries = m_outCells.at(column);
    const ReleaseColumn &here = m_columns.at(column);
    const std::optional<QString> picked = validPicked(followed);
    // A followed search with a rank entry here that is neither in the top 10 nor a regular out entry
    // joins the out row so it can be traced through the column.
    if (picked && !m_top10Sets.at(column).contains(*picked) && here.ranks.contains(*picked)
        && std::none_of(entries.cbegin(), entries.cend(), [&](const OutEntry &e) { return e.id == *picked; })) {
        const OutEntry entry { *picked, here.ranks.value(*picked), true, false };
        // The list is already sorted by this same comparison, and the insertion keeps it so: rank
        // 25 lands between 12 and 40.
        entries.insert(std::upper_bound(entries.begin(), entries.end(), entry, top10OutBefore), entry);
    }
    return entries;
}

bool Top10GridModel::showsOutRow(const std::optional<QString> &followed) const
{
    // Following alone can bring the row up: one column where the followed search has an entry
    // outside the top 10 is enough, even without regular out entries.
    for (qsizetype j = 0; j < m_columns.size(); ++j) {
        if (!outEntries(j, followed).isEmpty())
            return true;
    }
    return false;
}

namespace {

int top10StackHeight(qsizetype count, int padding)
{
    // An empty cell still gets the height of one chip. Three chips with a padding of 10 take 18 *
    // 3 + 4 * 2 + 10 = 72.
    const int n = int(std::clamp<qsizetype>(count, 1, 10000));
    return grid10::chipHeight * n + grid10::chipGap * (n - 1) + padding;
}

} // namespace

std::array<int, 10> Top10GridModel::rowHeights() const
{
    // No followed search is taken here, so following one can't change these ten heights.
    std::array<int, 10> heights {};
    for (int r = 1; r <= 10; ++r) {
        qsizetype most = 1;
        for (qsizetype j = 0; j < m_columns.size(); ++j)
            most = std::max(most, rankChips(j, r).size());
        heights[std::size_t(r - 1)] = top10StackHeight(most, 10);
    }
    return heights;
}

int Top10GridModel::outHeight(const std::optional<QString> &followed) const
{
    qsizetype most = 1;
    for (qsizetype j = 0; j < m_columns.size(); ++j)
        most = std::max(most, outEntries(j, followed).size());
    // With no entries anywhere this still gives 18 + 12 = 30; showsOutRow is what tells whether
    // the row has anything in it.
    return top10StackHeight(most, 12);
}

QString Top10GridModel::explanation() const
{
    const QString a = QStringLiteral("Which searches held positions 1 to 10. Green is new to the top 10 with that release. Searches that used "
                                     "to be in the top 10 sit underneath with where they rank, red if they dropped out with that release.");
    const QString b = QStringLiteral(" Each column is a release, oldest on the left. Ranks are each search's typical rank in the two weeks "
                                     "after the release settled (days 4 to 17 after it went live, ending early if the next release came "
                                     "sooner). A release that's too recent shows its ranks so far.");
    const QString c = QStringLiteral(" The first column is the version that was live when tracking started, measured from tracking's first days.");
    // The lone starting column isn't a release, so the text about releases is left out. The size
    // tests come first because first() must not be called on an empty list.
    if (m_columns.size() == 1 && m_columns.first().sinceTracking)
        return a;
    if (m_columns.size() >= 2 && m_columns.first().sinceTracking)
        return a + b + c;
    return a + b;
}

QPainterPath connectorPath(const std::map<qsizetype, QRectF> &chips)
{
    QPainterPath path;
    for (auto it = chips.cbegin(); it != chips.cend(); ++it) {
        const auto next = std::next(it);
        // The map runs in column order, but neighbours in it may not be neighbours in the grid:
        // keys 0, 1 and 3 give one curve, from 0 to 1.
        if (next == chips.cend() || next->first != it->first + 1)
            continue;
        const QPointF start(it->second.right() + 2, it->second.center().y());
        const QPointF end(next->second.left() - 2, next->second.center().y());
        // The control points sit half the gap in from each end, but at least 12: a gap of 60 gives
        // 30, a gap of 16 gives 12 instead of 8, so the curve still leaves and arrives
        // horizontally.
        const qreal c = std::max<qreal>((end.x() - start.x()) * 0.5, 12);
        path.moveTo(start);
        path.cubicTo(QPointF(start.x() + c, start.y()), QPointF(end.x() - c, end.y()), end);
    }
    return path;
}

} // namespace velmora::top10
