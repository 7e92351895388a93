#pragma once

#include "design/KeyedColumn.h"
#include "pages/allappsoverview/AllAppsBlockInputs.h"

#include <QWidget>

#include <optional>

namespace velmora {
class RDSectionTitle;
}

namespace velmora::allappsoverview {

// "By app": one row per app of the funnel data, a column per metric, the best of each marked. It is
// made once and fed: each app's row is kept for the app's id and shows new figures in place, so a
// focused or hovered row stays the row it was while page views arrive.
class ByAppSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ByAppSection)

public:
    using Input = ByAppInput;

    ByAppSection(const Input &input, overview::OpenAppPage open, QWidget *parent = nullptr);

    void setInput(const Input &input);

private:
    overview::OpenAppPage m_open;
    std::optional<Input> m_input;
    RDSectionTitle *m_title;
    QWidget *m_card;
    KeyedWidgets m_rows;
};

} // namespace velmora::allappsoverview
