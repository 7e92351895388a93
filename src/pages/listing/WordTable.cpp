#include "pages/listing/WordTable.h"

#include "design/BareBoxes.h"
#include "design/ChunkedColumn.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/LeadBlockLayout.h"
#include "design/LineText.h"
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
constexpr int rankChipWidth = 34;
constexpr int columnSpacing = 10;

CapsuleLabel::Look chipLook(DynamicColor colour)
{
    return { uiFont(11.5, QFont::DemiBold), colour, colour, 0.12, 7, 2, false };
}

QFont termFont()
{
    return uiFont(12.5, QFont::Normal);
}

// As wide as the widest chip a word can have, a repeat of the longest field's name.
int worthColumnWidth()
{
    static const int width = [] {
        QStringList labels { QStringLiteral("Repeats a field"), QStringLiteral("No search yet"), QStringLiteral("Not ranking") };
        for (const QString &field : listingFieldNames().keys())
            labels.append(QStringLiteral("Repeats ") + fieldNameInText(field, QString()));
        CapsuleLabel chip(QString(), chipLook(RDColor::bad));
        int widest = 0;
        for (const QString &label : labels) {
            chip.setText(label, chip.look());
            widest = std::max(widest, chip.sizeHint().width());
        }
        return widest;
    }();
    return width;
}

// A text in a column of fixed width takes the column's width itself and is drawn at its start or end by
// its alignment, instead of sitting in a box of that width: a table has a few on each of its many lines.
TextLabel *columnText(TextLabel *text, int width)
{
    text->setFixedWidth(width);
    return text;
}

// The chip at the start of a column as wide as the widest chip.
QWidget *chipCell(CapsuleLabel *chip, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    cell->setFixedWidth(worthColumnWidth());
    auto *row = bareRow(cell, 0);
    row->addWidget(chip, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch(1);
    chip->setParent(cell);
    return cell;
}

// The width the word, its best search of about sixteen characters and the searches count take side by side.
int firstColumnsWidth()
{
    const int term = lineMetrics(termFont()).averageCharWidth * 16;
    return wordColumnWidth + columnSpacing + rankChipWidth + 8 + term + columnSpacing + searchesColumnWidth;
}

// Lays out the four cells of a line of the table, the header's or a word's: side by side, or, where the
// best search would get less than about sixteen characters beside them, with the Worth column on a line
// of its own below the others. Every line of one table has its width, so header and rows agree.
void placeColumns(QWidget *line, QWidget *word, QWidget *best, QWidget *searches, QWidget *worth, const QMargins &margins)
{
    auto *layout = new LeadBlockLayout(columnSpacing, firstColumnsWidth(), line);
    layout->setLeadAtEnd(true);
    layout->setContentsMargins(margins);
    // The first three cells are a row of the line's own, not a widget: a table has many lines.
    auto *first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(columnSpacing);
    layout->addLayout(first);
    first->addWidget(word, 0, Qt::AlignVCenter);
    first->addWidget(best, 1);
    first->addWidget(searches, 0, Qt::AlignVCenter);
    layout->addWidget(worth);
}

QWidget *wordTableHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    TextLabel *searches = makeColumnLabel(QStringLiteral("Searches"), header);
    searches->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    searches->setToolTip(QStringLiteral("Tracked searches that use the word (or its plural)"));
    placeColumns(header, columnText(makeColumnLabel(QStringLiteral("Word"), header), wordColumnWidth),
                 makeColumnLabel(QStringLiteral("Best"), header), columnText(searches, searchesColumnWidth),
                 columnText(makeColumnLabel(QStringLiteral("Worth"), header), worthColumnWidth()), QMargins(0, 0, 0, 6));
    return header;
}

} // namespace

// One word's line: the word, its best search with its rank, how many searches use it and its chip. The
// column paints the hairline between two lines. Fed again, it changes its texts in place.
class WordTable::Row final : public QWidget
{
public:
    explicit Row(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("wordRow"));
        m_word = listingText(QString(), 13, QFont::Medium, RDColor::ink, this);

        m_best = new QWidget(this);
        m_best->setObjectName(QStringLiteral("bestCell"));
        auto *bestRow = bareRow(m_best, 8);
        m_noBest = listingText(QStringLiteral("\u2013"), 12.5, QFont::Normal, RDColor::muted, m_best);
        bestRow->addWidget(m_noBest);
        m_rank = new RankChip(std::nullopt, rankChipWidth, m_best);
        bestRow->addWidget(m_rank);
        m_term = new TextLabel(QString(), termFont(), RDColor::ink, m_best);
        bestRow->addWidget(m_term, 1);

        m_searches = listingText(QString(), 12, QFont::Normal, RDColor::secondary, this);
        m_searches->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

        m_chip = new CapsuleLabel(QString(), {});
        m_chip->setObjectName(QStringLiteral("verdictChip"));
        placeColumns(this, columnText(m_word, wordColumnWidth), m_best, columnText(m_searches, searchesColumnWidth),
                     chipCell(m_chip, this), QMargins(0, 5, 0, 5));
    }

    void setInput(const AuditPayload::Word &word, const QString &field)
    {
        if (m_fed && word == m_shown && field == m_field)
            return;
        m_fed = true;
        m_shown = word;
        m_field = field;
        m_word->setText(word.word);
        const QList<AuditPayload::Match> sorted = wordRow::sortedMatches(word);
        const bool matched = !sorted.isEmpty();
        m_noBest->setVisible(!matched);
        m_rank->setVisible(matched);
        m_term->setVisible(matched);
        if (matched) {
            m_rank->setRank(sorted.first().rank);
            m_term->setText(sorted.first().term);
        }
        m_best->setToolTip(matched ? plainToolTip(wordRow::bestTooltip(sorted)) : QString());
        m_searches->setText(wordRow::searchesText(word));
        const VerdictChip chip = wordRow::verdictChip(word, field);
        m_chip->setText(chip.label, chipLook(chip.colour));
        m_chip->setToolTip(plainToolTip(chip.tooltip));
    }

private:
    bool m_fed = false;
    AuditPayload::Word m_shown;
    QString m_field;
    TextLabel *m_word;
    QWidget *m_best;
    TextLabel *m_noBest;
    RankChip *m_rank;
    TextLabel *m_term;
    TextLabel *m_searches;
    CapsuleLabel *m_chip;
};

int WordTable::comfortableWidth()
{
    // A best search of about sixteen characters, which most tracked searches are within.
    return firstColumnsWidth() + columnSpacing + worthColumnWidth();
}

WordTable::WordTable(const AuditPayload::Source &source, QWidget *parent) : QWidget(parent)
{
    auto *column = bareColumn(this, 0);
    column->addWidget(wordTableHeader(this));
    column->addWidget(new Hairline(this));
    // A field holds a few words, but nothing bounds how many an answer lists.
    m_rows = new ChunkedColumn(this);
    column->addWidget(m_rows);
    setInput(source);
}

void WordTable::setInput(const AuditPayload::Source &source)
{
    if (!m_rows->keys().isEmpty() && source.source == m_source.source && source.words == m_source.words)
        return;
    m_source = source;
    const QStringList keys = rowKeys(source.words);
    for (qsizetype i = 0; i < keys.size(); ++i)
        m_rows->ensure<Row>(keys.at(i), [](QWidget *parent) { return new Row(parent); })->setInput(source.words.at(i), source.source);
    m_rows->reconcile(keys);
}

QList<QWidget *> WordTable::rows() const
{
    return m_rows->rows();
}

QWidget *WordTable::row(const QString &word) const
{
    return m_rows->find(word);
}

QStringList WordTable::rowKeys(const QList<AuditPayload::Word> &words)
{
    DistinctKeys keys;
    for (const AuditPayload::Word &word : words)
        keys.take(word.word);
    return keys.list();
}

} // namespace velmora::listing
