#pragma once

#include "design/InsightKind.h"

#include <QVBoxLayout>
#include <QWidget>

#include <optional>

namespace velmora {

// The label row of a finding: the kind's symbol on a disc of its accent, then the label in capitals.
class InsightLabel final : public QWidget
{
    Q_OBJECT

public:
    InsightLabel(InsightKind kind, const QString &label, QWidget *parent = nullptr);
};

// A finding on a tinted panel: label row, optional bold headline, optional explanation, then any
// content added to contentLayout(). It fills the space it is given, content at the top-left.
class InsightCard final : public QWidget
{
    Q_OBJECT

public:
    InsightCard(InsightKind kind, const QString &label, const std::optional<QString> &headline = std::nullopt,
                const std::optional<QString> &detail = std::nullopt, QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const { return m_layout; }
    InsightKind kind() const { return m_kind; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    InsightKind m_kind;
    QVBoxLayout *m_layout;
};

} // namespace velmora
