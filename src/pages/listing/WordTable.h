#pragma once

#include "design/Palette.h"
#include "pages/shared/listing/AuditPayload.h"

#include <QWidget>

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
// and a chip for what it is worth.
class WordTable final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WordTable)

public:
    explicit WordTable(const AuditPayload::Source &source, QWidget *parent = nullptr);
};

} // namespace velmora::listing
