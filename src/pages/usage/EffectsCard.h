#pragma once

#include "pages/usage/UsageData.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QWidget>

#include <optional>
#include <vector>

namespace velmora::usage {

// The When cell of an effect: the app's icon when known, the days, the version and the first posts.
class EffectWhen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EffectWhen)

public:
    EffectWhen(const UsageEffect &effect, const std::optional<TrackedApp> &app, QWidget *parent = nullptr);
};

// "Releases and campaigns": one row per effect as given, with how daily active devices, new devices,
// day-7 retention and (for releases) crashes moved around it.
class EffectsCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EffectsCard)

public:
    EffectsCard(const std::vector<UsageEffect> &effects, const QList<TrackedApp> &apps, QWidget *parent = nullptr);
};

} // namespace velmora::usage
