#pragma once

#include "design/Card.h"
#include "design/DrawnBlock.h"
#include "design/KeyedColumn.h"
#include "pages/listing/WordingPayload.h"

namespace velmora {
class RDTag;
}

namespace velmora::listing {

// One family of spellings: the verdict on whether Apple reads them as one search, a row per spelling
// (own rank, demand, rivals with the phrase in their name, apps shared with the spelling to use) and
// the advice sentence. Fed again, it keeps each spelling's row by its term and changes its figures in
// place.
class VariantCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VariantCard)

public:
    explicit VariantCard(const WordingPayload::VariantGroup &group, QWidget *parent = nullptr);

    void setInput(const WordingPayload::VariantGroup &group);
    // The row of a spelling, null when the family has none.
    QWidget *row(const QString &term) const;

private:
    class Row;

    WordingPayload::VariantGroup m_group;
    bool m_fed = false;
    RDTag *m_verdict;
    KeyedColumn<Row> m_rows;
    DrawnBlock<QString> *m_advice;
};

} // namespace velmora::listing
