#pragma once

#include "pages/shared/Page.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <functional>

namespace velmora::test {

// How a test drives one page of the registry through its updates: where its body is, what a user does
// on it, and how a changed answer differs from the first one.
struct PageDriver
{
    // A check run later, with QtTest's macros, on the widgets the user sees.
    using Probe = std::function<void()>;

    QString name;
    AppSection section = AppSection::overview;
    bool allApps = false;
    // The widget that holds the page's content; it must outlive a switch of period.
    std::function<QWidget *(Page &)> body;
    // More the page needs before it counts as drawn (besides its loaders showing content).
    std::function<bool(Page &)> ready;
    // What a user does on the page (types a draft and keeps focus, picks a filter, sorts, scrolls, opens
    // a popover) and, in `probe`, how to check afterwards that it is still as they left it.
    std::function<void(Page &, Probe &probe)> act;

    // The changed answer: the first app's `view` (or the account's view at that path, when it starts
    // with "/"), with one block's figures changed and one keyed block taken out by `change`.
    QString view;
    std::function<void(QJsonObject &)> change;
    // The blocks whose keys the changed answer takes out, found before it lands: they and what they
    // hold must go, and nothing else may.
    std::function<QList<QWidget *>(Page &)> leaving;
    // Faults of the page the table knows of, by the step that shows them: when that step fails, it is
    // reported as an expected failure with the reason given and the row goes on. An entry goes with
    // the fault.
    enum Step { sameAnswers, changedAnswer };
    QHash<Step, QString> knownFaults;
    // Blocks that are still made again when their own figures change (fragments of census paths). Each
    // entry goes once the block updates in place.
    QStringList remadeOnNewFigures;
};

// One driver per page the registry makes: every section for one app, and the pages All apps has of
// their own.
const QList<PageDriver> &pageDrivers();

// Whether this process takes the index-th page of a test that runs its pages split over processes
// ("i/n" in VELMORA_PAGE_SHARD: every n-th page from the i-th; all of them without it), so that the
// waits of one page's loads overlap with another's work and no process nears the test timeout.
bool pageShardTakes(qsizetype index);

} // namespace velmora::test
