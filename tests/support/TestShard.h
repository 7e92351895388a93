#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>

namespace velmora::test {

// One part of a test's rows, for running them split over processes: "i/n" in the environment variable
// takes every n-th row from the i-th; without it, every row.
struct TestShard
{
    int part = 0;
    int parts = 1;
    bool takes(qsizetype index) const { return index % parts == part; }
};

inline TestShard testShard(const char *variable)
{
    const QStringList shard = qEnvironmentVariable(variable).split(u'/');
    if (shard.size() != 2)
        return {};
    return { shard.at(0).toInt(), std::max(1, shard.at(1).toInt()) };
}

} // namespace velmora::test
