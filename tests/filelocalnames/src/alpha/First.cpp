// Fixture of the file-local name check: never compiled.
#include "alpha/First.h"

namespace velmora {

const QString kOpen = QStringLiteral("namespace { int notAName = 1; }");
const char kBrace = '{';
const int kDepth = 1;

/* A comment with a brace { that must not open a scope. */

namespace {

struct Row {
    int value = 0;
};

class Later;

constexpr int kLimit = 3;

int helper(int value)
{
    static int calls = 0;
    return value + ++calls;
}

Q_GLOBAL_STATIC(QString, s_cache)

class Counter
{
public:
    int count() const;
};

int Counter::count() const
{
    return 0;
}

} // namespace

static int tally(const Row &row)
{
    return row.value;
}

int Widget::helper() const
{
    return tally(Row{});
}

void exported()
{
}

} // namespace velmora

namespace velmora::one {
namespace {
int shared()
{
    return 1;
}
}
} // namespace velmora::one
