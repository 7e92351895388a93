#pragma once

#include "design/DrawnBlock.h"
#include "design/KeyedColumn.h"
#include "pages/recommendations/ReasonRow.h"

#include <QWidget>

namespace velmora::recommendations {

class FieldChange;

// The body of one angle: a FieldChange per changed field, then the searches it could lift ("Could
// rise") and cost ("Could slip", or a check mark line when nothing ranked should slip). Fed again, it
// keeps each field's FieldChange (and so its copy button, focus included) while the field stays
// changed, and draws the read-only reasons again only when they or their scores change.
class ListingChangeBody final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingChangeBody)

public:
    struct Input
    {
        RecommendationsPayload::Angle angle;
        SearchScores scores;
        friend bool operator==(const Input &, const Input &) = default;
    };

    ListingChangeBody(const Input &input, bool copyable, QWidget *parent = nullptr);
    void setInput(const Input &input);
    const Input &input() const { return m_input; }

    QList<FieldChange *> fieldChanges() const;

private:
    // What the reasons part draws; nothing when the angle neither changes a field nor gives a reason.
    struct Reasons
    {
        QList<ListingReason> reasons;
        SearchScores scores;
        bool anyChanged = false;
        friend bool operator==(const Reasons &, const Reasons &) = default;
    };
    static QWidget *drawReasons(const Reasons &reasons, QWidget *parent);
    void showInput(const Input &input);

    Input m_input;
    bool m_copyable;
    KeyedColumn<FieldChange> m_fields;
    DrawnBlock<Reasons> *m_reasons;
};

} // namespace velmora::recommendations
