#pragma once

#include "design/Card.h"
#include "design/DrawnBlock.h"
#include "pages/listing/WordingPayload.h"

class QVBoxLayout;

namespace velmora {
class ShowMoreButton;
}

namespace velmora::listing {

// A phrase of the live title or subtitle that people type differently: covered or open, the service's
// message, an optional fix and the searches that show it (the first six until unfolded). Fed a changed
// flag, it redraws its texts and rows and keeps its show-more button, unfolded or not.
class FlagCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlagCard)

public:
    explicit FlagCard(const WordingPayload::MetadataFlag &flag, QWidget *parent = nullptr);

    void setInput(const WordingPayload::MetadataFlag &flag);

    bool showsAll() const { return m_showAll; }
    void setShowAll(bool showAll);
    ShowMoreButton *showMore() const { return m_showMore; }
    int shownRows() const;

private:
    // What the card's top draws: everything of the flag but its evidence.
    struct Top
    {
        QString field;
        QString phrase;
        QString message;
        bool covered = false;
        std::optional<QString> fix;
        friend bool operator==(const Top &, const Top &) = default;
    };

    void drawTop();
    void placeEvidence();
    void fillEvidence();

    WordingPayload::MetadataFlag m_flag;
    bool m_showAll = false;
    DrawnBlock<Top> *m_top = nullptr;
    QWidget *m_evidence = nullptr;
    QVBoxLayout *m_evidenceRows = nullptr;
    ShowMoreButton *m_showMore = nullptr;
};

} // namespace velmora::listing
