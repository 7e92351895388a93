#pragma once

#include "pages/rankings/RankingsData.h"

#include <QToolButton>

#include <functional>

namespace velmora::rankings {

using ranks::RankCompareData;

// The compare-against menu, in the window's toolbar: time spans, releases and each search's best. It is
// made again only when what it lists or checks changed.
class AgainstMenu final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AgainstMenu)

public:
    explicit AgainstMenu(std::function<void(const QString &)> choose, QWidget *parent = nullptr);

    // Lists `options`, checks the one whose key is `current` and shows `title` on the button.
    void setOptions(const QList<RankCompareData::Option> &options, const QString &current, const QString &title);

private:
    std::function<void(const QString &)> m_choose;
    QString m_key;
};

} // namespace velmora::rankings
