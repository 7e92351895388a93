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
    struct Input
    {
        OppGroup group;
        qsizetype count = 0;
        bool selected = false;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit GroupPill(const Input &input, QWidget *parent = nullptr);
    const OppGroup &group() const { return m_input.group; }
    qsizetype count() const { return m_input.count; }
    bool isSelected() const { return m_input.selected; }
    // An equal input does nothing.
    void setInput(const Input &input);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Input m_input;
};

// The row of verdict pills above the table; a click hands the pill's verdict to `pick`. Each pill is
// kept by its verdict, so a new pick or new counts repaint the pills the user sees (keyboard focus
// on one stays where it is).
class GroupPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupPicker)

public:
    // The groups to show, each group's count by verdict, and the current group's verdict.
    struct Input
    {
        QList<OppGroup> groups;
        QHash<QString, qsizetype> counts;
        std::optional<QString> current;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit GroupPicker(std::function<void(const QString &)> pick, QWidget *parent = nullptr);

    // An equal input does nothing.
    void setInput(const Input &input);
    QList<GroupPill *> pills() const { return m_pills.widgets(); }

private:
    std::function<void(const QString &)> m_pick;
    std::optional<Input> m_input;
    KeyedColumn<GroupPill> m_pills;
};

} // namespace velmora::opportunities
