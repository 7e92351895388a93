#pragma once

#include "design/Card.h"
#include "design/KeyedColumn.h"
#include "pages/top10/Top10Summary.h"

namespace velmora::top10 {

class Top10ReleaseBarsColumn;

// "Top 10 by release": per shown app, how many searches ranked 1 to 10 after each of the last releases
// and now. Each app's column is kept by the app and each bar by its release, so a release that leaves
// takes only its bar and the others take their new figures in place.
class Top10ReleaseBars final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Top10ReleaseBars)

public:
    struct Input
    {
        std::vector<ReleaseBarsRow> rows;
        std::int64_t scale = 1;
        bool several = false;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit Top10ReleaseBars(QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    void setInput(const Input &input);

private:
    Input m_input;
    bool m_fed = false;
    KeyedColumn<Top10ReleaseBarsColumn> m_columns;
};

} // namespace velmora::top10
