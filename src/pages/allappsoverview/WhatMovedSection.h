#pragma once

#include "pages/allappsoverview/AllAppsBlockInputs.h"

#include <QWidget>

#include <optional>

namespace velmora {
class RDSectionTitle;
}

namespace velmora::allappsoverview {

class ChangesCard;

// "What moved": the service's wins and watch lists side by side under the headline. Made once and
// fed: each change keeps its row (kept for its kind, app and search) and shows new figures in place.
class WhatMovedSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WhatMovedSection)

public:
    using Input = WhatMovedInput;

    explicit WhatMovedSection(const Input &input, QWidget *parent = nullptr);

    void setInput(const Input &input);

private:
    std::optional<Input> m_input;
    RDSectionTitle *m_title;
    ChangesCard *m_wins;
    ChangesCard *m_watch;
};

} // namespace velmora::allappsoverview
