#pragma once

#include "pages/listing/WordingPayload.h"

#include <QWidget>

namespace velmora::listing {

// One outlined chip per kind of spelling difference: its name and how many of its pairs act as one.
class RuleStrip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RuleStrip)

public:
    explicit RuleStrip(const QList<WordingPayload::RuleFinding> &rules, QWidget *parent = nullptr);
};

} // namespace velmora::listing
