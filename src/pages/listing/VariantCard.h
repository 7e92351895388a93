#pragma once

#include "design/Card.h"
#include "pages/listing/WordingPayload.h"

namespace velmora::listing {

// One family of spellings: the verdict on whether Apple reads them as one search, a row per spelling
// (own rank, demand, rivals with the phrase in their name, apps shared with the spelling to use) and
// the advice sentence.
class VariantCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VariantCard)

public:
    explicit VariantCard(const WordingPayload::VariantGroup &group, QWidget *parent = nullptr);
};

} // namespace velmora::listing
