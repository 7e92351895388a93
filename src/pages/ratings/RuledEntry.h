#pragma once

#include <QWidget>

namespace velmora::ratings {

// One row of a card's list under a hairline, which the list's first row leaves out; kept whole by its
// key when the list is fed again.
class RuledEntry final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RuledEntry)

public:
    // Takes `content` in.
    RuledEntry(QWidget *content, QWidget *parent = nullptr);
    QWidget *content() const { return m_content; }
    void setFirst(bool first);

private:
    QWidget *m_rule;
    QWidget *m_content;
};

} // namespace velmora::ratings
