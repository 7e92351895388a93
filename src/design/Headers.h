#pragma once

#include "design/Card.h"
#include "design/StepIcon.h"
#include "design/TextFormat.h"

#include <QHBoxLayout>
#include <QWidget>

#include <optional>

namespace velmora {

class TextLabel;

// The headline block of a page: title with a caption at its right, a very large figure (never cut),
// an optional view beside it (at most 420 wide), an optional sentence and a toned change line.
class OverviewHeadline final : public QWidget
{
    Q_OBJECT

public:
    OverviewHeadline(const QString &title, const QString &caption, const QString &metric,
                     const std::optional<QString> &sentence = std::nullopt,
                     const std::optional<ChangeResult> &delta = std::nullopt, QWidget *beside = nullptr,
                     QWidget *parent = nullptr);
};

// The headline of the growth pages: like OverviewHeadline, with an optional unit after the figure.
class GrowthHeadline final : public QWidget
{
    Q_OBJECT

public:
    GrowthHeadline(const QString &title, const QString &caption, const QString &metric,
                   const std::optional<QString> &unit = std::nullopt,
                   const std::optional<QString> &sentence = std::nullopt,
                   const std::optional<ChangeResult> &delta = std::nullopt, QWidget *parent = nullptr);
};

// A section's bold title with an optional explanation (left out when empty).
class RDSectionTitle final : public QWidget
{
    Q_OBJECT

public:
    RDSectionTitle(const QString &title, const std::optional<QString> &sentence = std::nullopt,
                   QWidget *parent = nullptr);
};

// A card's header row: optional icon, title and optional subtitle, trailing content at the right.
class RDCardHeader final : public QWidget
{
    Q_OBJECT

public:
    RDCardHeader(const std::optional<StepIconStyle> &icon, const QString &title,
                 const std::optional<QString> &subtitle = std::nullopt, QWidget *trailing = nullptr,
                 QWidget *parent = nullptr);
    // Replaces the trailing content (the old one is deleted).
    void setTrailing(QWidget *trailing);

private:
    QHBoxLayout *m_row;
    QWidget *m_trailing = nullptr;
};

// A quiet one-line caption above a figure or as a column heading.
class GrowthLabel final : public QWidget
{
    Q_OBJECT

public:
    explicit GrowthLabel(const QString &text, bool onInk = false, QWidget *parent = nullptr);
};

// The caption of a table column.
TextLabel *makeColumnLabel(const QString &text, QWidget *parent = nullptr);

// A titled card (title tooltip from info) around content added to contentLayout().
class GrowthCard final : public Card
{
    Q_OBJECT

public:
    explicit GrowthCard(const std::optional<QString> &title = std::nullopt,
                        const std::optional<QString> &subtitle = std::nullopt,
                        const std::optional<QString> &info = std::nullopt, QWidget *parent = nullptr);
    QVBoxLayout *bodyLayout() const { return m_body; }

private:
    QVBoxLayout *m_body;
};

} // namespace velmora
