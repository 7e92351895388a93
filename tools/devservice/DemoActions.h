#pragma once

#include "DemoState.h"

#include <QHash>

#include <functional>

namespace velmora::dev {

// One posted action: the app it is about (when the client named one) and its arguments.
struct ActionCall
{
    std::optional<QString> appId;
    QJsonObject args;
    QString serviceBase; // for icon addresses in answers
};

// An action changes the account it is given (under the state's lock) and says what to answer.
using DemoAction = std::function<ActionReply(DemoAccount &, const ActionCall &)>;

// The actions the development service knows, by name.
const QHash<QString, DemoAction> &demoActions();

// The account the service starts with: the own apps of the catalogue with their starting rivals and
// a handful of searches each.
DemoAccount startingAccount();

} // namespace velmora::dev
