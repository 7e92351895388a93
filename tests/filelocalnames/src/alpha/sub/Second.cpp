// Fixture of the file-local name check: never compiled.
#include "alpha/sub/Second.h"

namespace velmora {

constexpr int kDepth = 2;

namespace {

struct Row {
    double value = 0;
};

class Later
{
};

const QString kLimit = QStringLiteral("limit");

double helper(double value)
{
    return value;
}

QString s_cache;

class Gauge
{
public:
    int count() const;
};

int Gauge::count() const
{
    return 0;
}

} // namespace

static int tally(int count)
{
    return count;
}

int Other::tally() const
{
    return 0;
}

void exported();

} // namespace velmora

namespace velmora::two {
namespace {
int shared()
{
    return 2;
}
}
} // namespace velmora::two
