#pragma once

#include "design/KeyedColumn.h"
#include "pages/listing/WordingPayload.h"

#include <QWidget>

namespace velmora::listing {

// One outlined chip per kind of spelling difference: its name and how many of its pairs act as one.
// Each chip is kept by its kind and fed its count in place.
class RuleStrip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RuleStrip)

public:
    explicit RuleStrip(const QList<WordingPayload::RuleFinding> &rules, QWidget *parent = nullptr);

    void setInput(const QList<WordingPayload::RuleFinding> &rules);

private:
    class Chip;

    QList<WordingPayload::RuleFinding> m_rules;
    KeyedColumn<Chip> m_chips;
};

} // namespace velmora::listing
