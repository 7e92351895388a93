#pragma once

#include "design/InsightKind.h"

#include <QVBoxLayout>
#include <QWidget>

#include <optional>

namespace velmora {

class TextLabel;

// The label row of a finding: the kind's symbol on a disc of its accent, then the label in capitals.
class InsightLabel final : public QWidget
{
    Q_OBJECT

public:
    InsightLabel(InsightKind kind, const QString &label, QWidget *parent = nullptr);
    void setLabel(InsightKind kind, const QString &label);

private:
    QWidget *m_disc;
    TextLabel *m_text;
};

// A finding on a tinted panel: label row, optional bold headline, optional explanation, then any
// content added to contentLayout(). It fills the space it is given, content at the top-left.
class InsightCard final : public QWidget
{
    Q_OBJECT

public:
    struct Input
    {
        InsightKind kind = InsightKind::neutral;
        QString label;
        std::optional<QString> headline;
        std::optional<QString> detail;
        friend bool operator==(const Input &, const Input &) = default;
    };

    InsightCard(InsightKind kind, const QString &label, const std::optional<QString> &headline = std::nullopt,
                const std::optional<QString> &detail = std::nullopt, QWidget *parent = nullptr);
    explicit InsightCard(const Input &input, QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const { return m_layout; }
    InsightKind kind() const { return m_input.kind; }

    const Input &input() const { return m_input; }
    // Changes the kind and the texts in place; what was added to contentLayout() stays.
    void setInput(const Input &input);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showInput();

    Input m_input;
    InsightLabel *m_label;
    QSpacerItem *m_headlineGap;
    TextLabel *m_headline;
    TextLabel *m_detail;
    QVBoxLayout *m_layout;
};

} // namespace velmora
