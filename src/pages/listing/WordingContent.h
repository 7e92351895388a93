#pragma once

#include "design/DrawnBlock.h"
#include "design/KeyedColumn.h"
#include "pages/listing/WordingPayload.h"

#include <QWidget>

class QVBoxLayout;

namespace velmora::listing {

class FlagCard;

// One app's wording: its title and subtitle phrases, then its families of spellings (with the app's
// own rules strip when the page shows several apps), or an empty state when it has neither. Fed
// again, it keeps each flag card by its phrase and each family card by its key, and redraws only
// what changed: an unfolded flag card stays unfolded.
class WordingContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WordingContent)

public:
    struct Input
    {
        WordingPayload data;
        bool showRules = false;
        friend bool operator==(const Input &, const Input &) = default;
    };
    // A section's title: its sentence and its help.
    struct Title
    {
        QString sentence;
        QString help;
        friend bool operator==(const Title &, const Title &) = default;
    };

    explicit WordingContent(QWidget *parent = nullptr);
    WordingContent(const WordingPayload &data, bool showRules, QWidget *parent = nullptr);

    void setInput(const Input &input);

private:
    void renderFlags(const WordingPayload &data);
    void renderFamilies(const WordingPayload &data, bool showRules);

    std::optional<Input> m_input;
    DrawnBlock<QString> *m_empty;
    QWidget *m_flags;
    DrawnBlock<Title> *m_flagsTitle;
    KeyedColumn<FlagCard> m_flagCards;
    QWidget *m_families;
    DrawnBlock<Title> *m_familiesTitle;
    DrawnBlock<QList<WordingPayload::RuleFinding>> *m_rules;
    QWidget *m_familyGrid = nullptr;
    KeyedColumn<DrawnBlock<WordingPayload::VariantGroup>> m_familyCards;
};

} // namespace velmora::listing
