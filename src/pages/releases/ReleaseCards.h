#pragma once

#include "design/Card.h"
#include "pages/releases/ReleaseModel.h"
#include "pages/releases/ReleaseRows.h"
#include "store/TrackedApp.h"

#include <QString>

#include <vector>

class QVBoxLayout;

namespace velmora {
class RDLink;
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

// The listing before and after one change, its keywords field and its read.
class ChangesCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChangesCard)

public:
    ChangesCard(const ReleasesPayload &data, std::size_t index, const TrackedApp &app, const QString &serviceName,
                QWidget *parent = nullptr);
};

// The searches that moved after a change, or the ones to watch while its read has no data.
class RankMovesCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankMovesCard)

public:
    explicit RankMovesCard(const ChangeEvent &event, QWidget *parent = nullptr);

    int shownRows() const { return m_shown; }
    RDLink *toggle() const { return m_toggle; }
    bool showsAll() const { return m_all; }
    void setShowsAll(bool all);

private:
    void fillRows();

    std::vector<KeywordImpact> m_list;
    bool m_hasRead;
    bool m_all = false;
    int m_shown = 0;
    QWidget *m_rows = nullptr;
    RDLink *m_toggle = nullptr;
};

// "▲ 4" in good, "▼ 3" in bad, "New", "Out" or "same".
QString moveChangeText(const KeywordImpact &keyword);

} // namespace velmora::releases
