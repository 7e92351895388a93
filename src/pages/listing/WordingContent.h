#pragma once

#include "design/DrawnBlock.h"
#include "design/KeyedColumn.h"
#include "pages/listing/WordingPayload.h"

#include <QWidget>

class QVBoxLayout;

namespace velmora {
class RDSectionTitle;
}

namespace velmora::listing {

class FlagCard;
class RuleStrip;
class VariantCard;

// One app's wording: its title and subtitle phrases, then its families of spellings (with the app's
// own rules strip when the page shows several apps), or an empty state when it has neither. Fed
// again, it keeps each flag card by its phrase and each family card by its key, and changes only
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
    explicit WordingContent(QWidget *parent = nullptr);
    WordingContent(const WordingPayload &data, bool showRules, QWidget *parent = nullptr);

    void setInput(const Input &input);

private:
    void renderFlags(const WordingPayload &data);
    void renderFamilies(const WordingPayload &data, bool showRules);

    std::optional<Input> m_input;
    DrawnBlock<QString> *m_empty;
    QWidget *m_flags;
    RDSectionTitle *m_flagsTitle;
    KeyedColumn<FlagCard> m_flagCards;
    QWidget *m_families;
    RDSectionTitle *m_familiesTitle;
    RuleStrip *m_rules;
    QWidget *m_familyGrid = nullptr;
    KeyedColumn<VariantCard> m_familyCards;
};

} // namespace velmora::listing
