#pragma once

#include "design/Card.h"
#include "pages/listing/WordingPayload.h"

class QVBoxLayout;

namespace velmora {
class ShowMoreButton;
}

namespace velmora::listing {

// A phrase of the live title or subtitle that people type differently: covered or open, the service's
// message, an optional fix and the searches that show it (the first six until unfolded).
class FlagCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlagCard)

public:
    explicit FlagCard(const WordingPayload::MetadataFlag &flag, QWidget *parent = nullptr);

    bool showsAll() const { return m_showAll; }
    void setShowAll(bool showAll);
    ShowMoreButton *showMore() const { return m_showMore; }
    int shownRows() const;

private:
    void fillEvidence();

    WordingPayload::MetadataFlag m_flag;
    bool m_showAll = false;
    QWidget *m_evidence = nullptr;
    QVBoxLayout *m_evidenceRows = nullptr;
    ShowMoreButton *m_showMore = nullptr;
};

} // namespace velmora::listing
