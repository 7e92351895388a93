#pragma once

#include "design/KeyedColumn.h"
#include "pages/opportunities/OppGroups.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

namespace velmora::opportunities {

// One verdict group's pill: its label and row count, purple while it is the group on show.
class GroupPill final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupPill)

public:
    GroupPill(const OppGroup &group, qsizetype count, bool selected, QWidget *parent = nullptr);
    const OppGroup &group() const { return m_group; }
    qsizetype count() const { return m_count; }
    bool isSelected() const { return m_selected; }
    void setInput(const OppGroup &group, qsizetype count, bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OppGroup m_group;
    qsizetype m_count;
    bool m_selected;
};

// The row of verdict pills above the table; a click hands the pill's verdict to `pick`. Each pill is
// kept by its verdict, so a new pick or new counts repaint the pills the user sees (keyboard focus
// on one stays where it is).
class GroupPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupPicker)

public:
    explicit GroupPicker(std::function<void(const QString &)> pick, QWidget *parent = nullptr);

    void setInput(const QList<OppGroup> &groups, const QHash<QString, qsizetype> &counts,
                  const std::optional<QString> &current);
    QList<GroupPill *> pills() const { return m_pills.widgets(); }

private:
    std::function<void(const QString &)> m_pick;
    KeyedColumn<GroupPill> m_pills;
};

} // namespace velmora::opportunities
