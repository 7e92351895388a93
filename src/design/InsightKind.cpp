/*
 * Keeps the colours and symbol of each kind of finding in one table-like switch, from which the
 * four public functions each pick one field.
 */
#include "design/InsightKind.h"

namespace velmora {

namespace {
// The returns below fill this by position, and the three colours share a type, so a swapped pair
// would still compile.
struct KindLook
{
    DynamicColor background, accent, border;
    const char *symbol;
};

KindLook kindLook(InsightKind kind)
{
    switch (kind) {
    case InsightKind::good:
        return {dynamicColor(0xEAF6EF, 0x16332A), dynamicColor(0x178A49, 0x5FD08F), dynamicColor(0xBFE3CD, 0x1F5A3C),
                "arrow.up"};
    case InsightKind::bad:
        return {dynamicColor(0xFCEDED, 0x3A1C24), dynamicColor(0xC93A3A, 0xFF8A8A), dynamicColor(0xF3C4C4, 0x6E2C33),
                "arrow.down"};
    case InsightKind::neutral:
        return {dynamicColor(0xEFEBFA, 0x2A2456), dynamicColor(0x5B3CC4, 0xBBA9FF), dynamicColor(0xD5CBF3, 0x443A85),
                "scope"};
    // Leaves the switch for the return below it. With no default case, compilers that check enum
    // switches can point out a kind added later.
    case InsightKind::doThis:
        break;
    }
    return {dynamicColor(0xFFF7DB, 0x3A3319), dynamicColor(0x8A6A00, 0xFFCC33), dynamicColor(0xF2DC8A, 0x6B5A1C),
            "arrow.right"};
}
} // namespace

DynamicColor insightBackground(InsightKind kind)
{
    return kindLook(kind).background;
}

DynamicColor insightAccent(InsightKind kind)
{
    return kindLook(kind).accent;
}

DynamicColor insightBorder(InsightKind kind)
{
    return kindLook(kind).border;
}

QString insightSymbol(InsightKind kind)
{
    return QString::fromLatin1(kindLook(kind).symbol);
}

} // namespace velmora
