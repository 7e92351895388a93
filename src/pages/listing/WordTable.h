#pragma once

#include "design/Palette.h"
#include "pages/shared/listing/AuditPayload.h"

#include <QWidget>

namespace velmora {
class ChunkedColumn;
}

namespace velmora::listing {

// What a word is worth, as its chip says it.
struct VerdictChip
{
    QString label;
    DynamicColor colour;
    QString tooltip;
};

namespace wordRow {
VerdictChip verdictChip(const AuditPayload::Word &word, const QString &field);
// The matches best first, and the tooltip of the Best cell (up to 8 lines; empty without matches).
QList<AuditPayload::Match> sortedMatches(const AuditPayload::Word &word);
QString bestTooltip(const QList<AuditPayload::Match> &sorted);
QString searchesText(const AuditPayload::Word &word);
} // namespace wordRow

// Every word of one listing field with the best tracked search it serves, how many searches use it
// and a chip for what it is worth. A row is made once per word and fed again while the word stays in
// the field.
class WordTable final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WordTable)

public:
    explicit WordTable(const AuditPayload::Source &source, QWidget *parent = nullptr);

    // The width at which a table shows its fixed columns and a best search of common length whole.
    static int comfortableWidth();

    void setInput(const AuditPayload::Source &source);
    // The rows in order, and the row of a word (its first one when the field has it twice).
    QList<QWidget *> rows() const;
    QWidget *row(const QString &word) const;

    // The key of each word of a field, in order: the word, and a distinct suffix for each equal word
    // after the first.
    static QStringList rowKeys(const QList<AuditPayload::Word> &words);

private:
    class Row;

    AuditPayload::Source m_source;
    ChunkedColumn *m_rows;
};

} // namespace velmora::listing
