#pragma once

#include "pages/recommendations/ListingWording.h"
#include "pages/shared/search/SearchScore.h"

#include <QMap>
#include <QWidget>

namespace velmora::recommendations {

using SearchScores = QMap<QString, search::SearchScore>;

// One parsed reason: its direction arrow, a chip per search (term, rank or "not ranked", score badge),
// the count of further searches and the reason text.
class ReasonRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReasonRow)

public:
    ReasonRow(const ListingReason &reason, const SearchScores &scores, QWidget *parent = nullptr);

    const ListingReason &reason() const { return m_reason; }

private:
    ListingReason m_reason;
};

} // namespace velmora::recommendations
