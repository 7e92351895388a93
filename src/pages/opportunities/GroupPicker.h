#pragma once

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
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OppGroup m_group;
    qsizetype m_count;
    bool m_selected;
};

// The row of verdict pills above the table; a click hands the pill's verdict to `pick`.
class GroupPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupPicker)

public:
    GroupPicker(const QList<OppGroup> &groups, const QHash<QString, qsizetype> &counts,
                const std::optional<QString> &current, std::function<void(const QString &)> pick,
                QWidget *parent = nullptr);

    QList<GroupPill *> pills() const { return m_pills; }

private:
    QList<GroupPill *> m_pills;
};

} // namespace velmora::opportunities
