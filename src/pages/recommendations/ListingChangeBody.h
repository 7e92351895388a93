#pragma once

#include "pages/recommendations/ReasonRow.h"

#include <QWidget>

namespace velmora::recommendations {

class FieldChange;

// The body of one angle: a FieldChange per changed field, then the searches it could lift ("Could
// rise") and cost ("Could slip", or a check mark line when nothing ranked should slip).
class ListingChangeBody final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingChangeBody)

public:
    ListingChangeBody(const RecommendationsPayload::Angle &angle, const SearchScores &scores, bool copyable,
                      QWidget *parent = nullptr);

    QList<FieldChange *> fieldChanges() const { return m_fields; }
    QList<ReasonRow *> reasonRows() const { return m_reasons; }

private:
    QList<FieldChange *> m_fields;
    QList<ReasonRow *> m_reasons;
};

} // namespace velmora::recommendations
