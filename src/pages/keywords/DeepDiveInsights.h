#pragma once

#include "pages/keywords/DeepDive.h"
#include "pages/keywords/DeepDiveExtras.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::keywords {

struct AboveYou
{
    QString headline;
    std::optional<QString> detail;
    QList<qint64> ids; // the apps shown, in rank order
    friend bool operator==(const AboveYou &, const AboveYou &) = default;
};

// Who ranks above the user's app on the newest day whose top holds a known app; none without one.
std::optional<AboveYou> deepDiveAboveYou(const DeepDive &dive, const QDate &today);

struct WhatMovedIt
{
    QString headline; // "Up 8 on May 2, #12 to #4"
    QString cause;
    bool climbed = false;
    friend bool operator==(const WhatMovedIt &, const WhatMovedIt &) = default;
};

// The biggest move of the window and the nearest update or post in the three days before it.
std::optional<WhatMovedIt> deepDiveWhatMovedIt(const DeepDive &dive, const DeepDiveExtras &extras);

} // namespace velmora::keywords
