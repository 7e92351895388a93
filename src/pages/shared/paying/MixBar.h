#pragma once

#include "design/Palette.h"

#include <QWidget>

#include <vector>

namespace velmora::paying {

struct MixBarPart
{
    DynamicColor color;
    qint64 count = 0;
};

// The stacked bar of the customer mix: one rectangle per kind with people, in a capsule; an empty
// track when nobody is in any kind. Its user sets its height.
class MixBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MixBar)

public:
    explicit MixBar(QWidget *parent = nullptr);
    void setParts(std::vector<MixBarPart> parts);
    const std::vector<MixBarPart> &parts() const { return m_parts; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<MixBarPart> m_parts;
};

} // namespace velmora::paying
