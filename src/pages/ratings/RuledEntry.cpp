/*
 * Stacks a hairline above a given widget and can drop that line for the top row of a list.
 */
#include "pages/ratings/RuledEntry.h"

#include "design/BareBoxes.h"
#include "pages/shared/overview/OverviewMarks.h"

#include <QVBoxLayout>

namespace velmora::ratings {

RuledEntry::RuledEntry(QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_rule(new overview::HorizontalRule(this))
    , m_content(content)
{
    QVBoxLayout *column = bareColumn(this, 0);
    column->addWidget(m_rule);
    // Makes the entry the parent, so content is deleted along with it.
    content->setParent(this);
    column->addWidget(content);
}

void RuledEntry::setFirst(bool first)
{
    showWhile(m_rule, !first);
}

} // namespace velmora::ratings
