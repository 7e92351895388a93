#include "pages/listing/WordTable.h"

#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/RankChip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::listing {

namespace wordRow {

VerdictChip verdictChip(const AuditPayload::Word &word, const QString &field)
{
    const QString &verdict = word.verdict;
    if (verdict == QLatin1String("keep"))
        return {QStringLiteral("Top 10"), RDColor::good, QStringLiteral("A search with it is in your top 10")};
    if (verdict == QLatin1String("optimize"))
        return {QStringLiteral("Top 30"), RDColor::warn, QStringLiteral("Its best search ranks 11 to 30: within reach")};
    if (verdict == QLatin1String("review")) {
        if (!word.bestRank)
            return {QStringLiteral("Not ranking"), RDColor::bad, QStringLiteral("None of its searches is in the top 200")};
        return {QStringLiteral("Below 30"), RDColor::bad, QStringLiteral("Its best search ranks below 30")};
    }
    if (verdict == QLatin1String("repeat")) {
        const std::optional<QString> repeated =
            word.repeatOf && listingFieldNames().contains(word.repeatOf->source)
                ? std::optional<QString>(fieldNameInText(word.repeatOf->source, QString()))
                : std::nullopt;
        const QString repeatedWord = word.repeatOf ? word.repeatOf->word : word.word;
        return {QStringLiteral("Repeats ") + repeated.value_or(QStringLiteral("a field")), RDColor::bad,
                QStringLiteral("Your %1 already has \u201C%2\u201D, and Apple matches it here too. Use these characters "
                               "for a new word.")
                    .arg(repeated.value_or(QStringLiteral("listing")), repeatedWord)};
    }
    if (verdict == QLatin1String("needs-data"))
        return {QStringLiteral("No search yet"), RDColor::secondary,
                QStringLiteral("None of your tracked searches use it, so there's nothing to judge it by. Track a search "
                               "with it on Rankings.")};
    const QString ignored = QStringLiteral("Apple ignores it, or matches it for every app");
    if (field == fieldName::keywords)
        return {QStringLiteral("Wasted"), RDColor::bad, ignored};
    return {QStringLiteral("Filler"), RDColor::secondary, ignored};
}

QList<AuditPayload::Match> sortedMatches(const AuditPayload::Word &word)
{
    QList<AuditPayload::Match> matches = word.matchedKeywords;
    sortMatchesByRank(matches);
    return matches;
}

QString bestTooltip(const QList<AuditPayload::Match> &sorted)
{
    QStringList lines;
    for (const AuditPayload::Match &match : sorted.mid(0, 8))
        lines.append(match.rank ? QStringLiteral("#%1 %2").arg(*match.rank).arg(match.term)
                                : QStringLiteral("\u2013 ") + match.term);
    return lines.join(QLatin1Char('\n'));
}

QString searchesText(const AuditPayload::Word &word)
{
    const qsizetype count = word.matchedKeywords.size();
    return count > 0 ? QString::number(count) : QStringLiteral("\u2013");
}

} // namespace wordRow

namespace {

constexpr int wordColumnWidth = 104;
constexpr int searchesColumnWidth = 66;
constexpr int worthColumnWidth = 118;

QWidget *fixedCell(QWidget *content, int width, Qt::Alignment alignment, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    cell->setFixedWidth(width);
    auto *row = bareRow(cell, 0);
    row->addWidget(content, 0, alignment | Qt::AlignVCenter);
    if (!(alignment & Qt::AlignRight))
        row->addStretch(1);
    content->setParent(cell);
    return cell;
}

QWidget *wordTableHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = bareRow(header, 10);
    row->setContentsMargins(0, 0, 0, 6);
    row->addWidget(fixedCell(makeColumnLabel(QStringLiteral("Word")), wordColumnWidth, Qt::AlignLeft, header));
    row->addWidget(makeColumnLabel(QStringLiteral("Best"), header), 1);
    TextLabel *searches = makeColumnLabel(QStringLiteral("Searches"));
    searches->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    searches->setToolTip(QStringLiteral("Tracked searches that use the word (or its plural)"));
    row->addWidget(fixedCell(searches, searchesColumnWidth, Qt::AlignRight, header));
    row->addWidget(fixedCell(makeColumnLabel(QStringLiteral("Worth")), worthColumnWidth, Qt::AlignLeft, header));
    return header;
}

QWidget *wordTableRow(const AuditPayload::Word &word, const QString &field, QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("wordRow"));
    auto *row = bareRow(line, 10);
    row->setContentsMargins(0, 5, 0, 5);

    TextLabel *text = listingText(word.word, 13, QFont::Medium, RDColor::ink, nullptr);
    row->addWidget(fixedCell(text, wordColumnWidth, Qt::AlignLeft, line));

    const QList<AuditPayload::Match> sorted = wordRow::sortedMatches(word);
    auto *best = new QWidget(line);
    best->setObjectName(QStringLiteral("bestCell"));
    auto *bestRow = bareRow(best, 8);
    if (sorted.isEmpty()) {
        bestRow->addWidget(listingText(QStringLiteral("\u2013"), 12.5, QFont::Normal, RDColor::muted, best));
    } else {
        bestRow->addWidget(new RankChip(sorted.first().rank, 34, best));
        bestRow->addWidget(listingText(sorted.first().term, 12.5, QFont::Normal, RDColor::ink, best), 1);
        best->setToolTip(plainToolTip(wordRow::bestTooltip(sorted)));
    }
    row->addWidget(best, 1);

    TextLabel *searches = listingText(wordRow::searchesText(word), 12, QFont::Normal, RDColor::secondary, nullptr);
    searches->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(fixedCell(searches, searchesColumnWidth, Qt::AlignRight, line));

    const VerdictChip chip = wordRow::verdictChip(word, field);
    auto *capsule = new CapsuleLabel(chip.label, {uiFont(11.5, QFont::DemiBold), chip.colour, chip.colour, 0.12, 7, 2, false});
    capsule->setObjectName(QStringLiteral("verdictChip"));
    capsule->setToolTip(plainToolTip(chip.tooltip));
    row->addWidget(fixedCell(capsule, worthColumnWidth, Qt::AlignLeft, line));
    return line;
}

} // namespace

WordTable::WordTable(const AuditPayload::Source &source, QWidget *parent) : QWidget(parent)
{
    auto *column = bareColumn(this, 0);
    column->addWidget(wordTableHeader(this));
    column->addWidget(new Hairline(this));
    for (qsizetype i = 0; i < source.words.size(); ++i) {
        if (i > 0)
            column->addWidget(new Hairline(this));
        column->addWidget(wordTableRow(source.words.at(i), source.source, this));
    }
}

} // namespace velmora::listing
