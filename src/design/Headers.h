#pragma once

#include "design/Card.h"
#include "design/StepIcon.h"
#include "design/TextFormat.h"

#include <QHBoxLayout>
#include <QWidget>

#include <optional>

class QSpacerItem;
class QVBoxLayout;

namespace velmora {

class TextLabel;

// The lines the page headlines share, kept so that a headline fed again changes their texts in place.
// The sentence and the change line are made once and hidden while absent, each with the gap above it.
struct HeadlineLines
{
    TextLabel *title = nullptr;
    TextLabel *caption = nullptr;
    TextLabel *figure = nullptr;
    TextLabel *sentence = nullptr;
    TextLabel *delta = nullptr;
    QSpacerItem *sentenceGap = nullptr;
    QSpacerItem *deltaGap = nullptr;

    // Makes the title row and the figure into `owner` (the figure goes in `figureRow`); the sentence and
    // the change line are added by addTail once whatever sits beside the figure is in place.
    void addHead(QVBoxLayout *stack, QHBoxLayout *figureRow, QWidget *owner);
    void addTail(QVBoxLayout *stack, QWidget *owner);
    void show(const QString &title, const QString &caption, const QString &metric, const std::optional<QString> &sentence,
              const std::optional<ChangeResult> &delta);
};

// The headline block of a page: title with a caption at its right, a very large figure (never cut),
// an optional view beside it (at most 420 wide), an optional sentence and a toned change line.
class OverviewHeadline final : public QWidget
{
    Q_OBJECT

public:
    struct Input
    {
        QString title;
        QString caption;
        QString metric;
        std::optional<QString> sentence;
        std::optional<ChangeResult> delta;
        friend bool operator==(const Input &, const Input &) = default;
    };

    OverviewHeadline(const QString &title, const QString &caption, const QString &metric,
                     const std::optional<QString> &sentence = std::nullopt,
                     const std::optional<ChangeResult> &delta = std::nullopt, QWidget *beside = nullptr,
                     QWidget *parent = nullptr);
    // `beside` is the caller's and stays through every setInput.
    explicit OverviewHeadline(const Input &input, QWidget *beside = nullptr, QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    // Changes the texts in place; the view beside the figure is left as it is.
    void setInput(const Input &input);

private:
    Input m_input;
    HeadlineLines m_lines;
};

// The headline of the growth pages: like OverviewHeadline, with an optional unit after the figure.
class GrowthHeadline final : public QWidget
{
    Q_OBJECT

public:
    struct Input
    {
        QString title;
        QString caption;
        QString metric;
        std::optional<QString> unit;
        std::optional<QString> sentence;
        std::optional<ChangeResult> delta;
        friend bool operator==(const Input &, const Input &) = default;
    };

    GrowthHeadline(const QString &title, const QString &caption, const QString &metric,
                   const std::optional<QString> &unit = std::nullopt,
                   const std::optional<QString> &sentence = std::nullopt,
                   const std::optional<ChangeResult> &delta = std::nullopt, QWidget *parent = nullptr);
    explicit GrowthHeadline(const Input &input, QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    void setInput(const Input &input);

private:
    Input m_input;
    HeadlineLines m_lines;
    TextLabel *m_unit = nullptr;
};

// A section's bold title with an optional explanation (left out when empty).
class RDSectionTitle final : public QWidget
{
    Q_OBJECT

public:
    struct Input
    {
        QString title;
        std::optional<QString> sentence;
        friend bool operator==(const Input &, const Input &) = default;
    };

    RDSectionTitle(const QString &title, const std::optional<QString> &sentence = std::nullopt,
                   QWidget *parent = nullptr);
    explicit RDSectionTitle(const Input &input, QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    // Changes the texts in place; an empty sentence hides its line.
    void setInput(const Input &input);

private:
    void showSentence();

    Input m_input;
    TextLabel *m_title;
    TextLabel *m_sentence;
};

// A card's header row: optional icon, title and optional subtitle, trailing content at the right.
class RDCardHeader final : public QWidget
{
    Q_OBJECT

public:
    struct Input
    {
        std::optional<StepIconStyle> icon;
        QString title;
        std::optional<QString> subtitle;
        friend bool operator==(const Input &, const Input &) = default;
    };

    RDCardHeader(const std::optional<StepIconStyle> &icon, const QString &title,
                 const std::optional<QString> &subtitle = std::nullopt, QWidget *trailing = nullptr,
                 QWidget *parent = nullptr);
    explicit RDCardHeader(const Input &input, QWidget *trailing = nullptr, QWidget *parent = nullptr);
    // Replaces the trailing content (the old one is deleted).
    void setTrailing(QWidget *trailing);

    const Input &input() const { return m_input; }
    // Changes the icon and texts in place; the trailing content is left as it is.
    void setInput(const Input &input);

private:
    Input m_input;
    QHBoxLayout *m_row;
    StepIcon *m_icon = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_subtitle = nullptr;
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
    // Changes the title of a card made with one.
    void setTitle(const QString &title);

private:
    TextLabel *m_heading = nullptr;
    QVBoxLayout *m_body;
};

} // namespace velmora
