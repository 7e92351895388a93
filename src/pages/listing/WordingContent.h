#pragma once

#include "pages/listing/WordingPayload.h"

#include <QWidget>

namespace velmora::listing {

// One app's wording: its title and subtitle phrases, then its families of spellings (with the app's
// own rules strip when the page shows several apps), or an empty state when it has neither.
class WordingContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WordingContent)

public:
    WordingContent(const WordingPayload &data, bool showRules, QWidget *parent = nullptr);
};

} // namespace velmora::listing
