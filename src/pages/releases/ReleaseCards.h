#pragma once

#include "design/Card.h"
#include "design/DrawnBlock.h"
#include "pages/releases/ReleaseModel.h"
#include "pages/releases/ReleaseRows.h"
#include "store/TrackedApp.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace velmora {
class RDCardHeader;
class RDLink;
class RDTag;
class TextLabel;
}

namespace velmora::releases {

// What the changes card of event `index` shows: the event, the listing before and after it, and whether
// the app is a rival's.
struct ChangesCardInput
{
    ChangeEvent event;
    ReleaseListing before, after;
    bool isCompetitor = false;

    static ChangesCardInput of(const ReleasesPayload &data, std::size_t index);
    friend bool operator==(const ChangesCardInput &, const ChangesCardInput &) = default;
};

// The listing before and after one change, its keywords field and its read. Made once and fed: its
// rows change their texts in place, so a selection in a listing text or the keywords field survives
// new data that leaves that text as it was.
class ChangesCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChangesCard)

public:
    ChangesCard(const ReleasesPayload &data, std::size_t index, const TrackedApp &app, const QString &serviceName,
                QWidget *parent = nullptr);

    void setInput(const ChangesCardInput &input);

private:
    QString m_serviceName;
    std::optional<ChangesCardInput> m_input;
    RDCardHeader *m_header;
    RDTag *m_status;
    ReleaseListingRow *m_before;
    ReleaseListingRow *m_after;
    KeywordsFieldRow *m_keywords;
    DrawnBlock<std::pair<ChangeEvent, bool>> *m_impact; // the event's read, drawn whole: it holds no view state
};

// The searches that moved after a change, or the ones to watch while its read has no data. Fed a new
// read, it changes in place and stays opened or closed as the user left it.
class RankMovesCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankMovesCard)

public:
    explicit RankMovesCard(const ChangeEvent &event, QWidget *parent = nullptr);

    void setInput(const Impact &impact);

    int shownRows() const { return m_shown; }
    // The "All" / "Fewer" link; made once a read has more searches than the card shows closed.
    RDLink *toggle() const { return m_toggle; }
    bool showsAll() const { return m_all; }
    void setShowsAll(bool all);

private:
    void fillRows();

    std::optional<Impact> m_impact;
    std::vector<KeywordImpact> m_list;
    bool m_hasRead = false;
    bool m_all = false;
    int m_shown = 0;
    RDCardHeader *m_header;
    DrawnBlock<std::optional<ImpactSummary>> *m_bar;
    TextLabel *m_empty;
    QWidget *m_rows;
    RDLink *m_toggle = nullptr;
};

// "▲ 4" in good, "▼ 3" in bad, "New", "Out" or "same".
QString moveChangeText(const KeywordImpact &keyword);

} // namespace velmora::releases
