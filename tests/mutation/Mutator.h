#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace velmora::mutation {

// One mangled answer and what was done to it ("removed key + extreme number").
struct Mutant
{
    QByteArray bytes;
    QString kind;
};

// The `index`-th mangled copy of a sample for a run seeded `seed`: the same three arguments always give
// the same bytes, so a payload that failed in a long run is made again from its seed and index. Each
// copy gets one or two changes to its structure (a value swapped for another type, for null, for an
// extreme number, a 1 MB string or 10,000 nested arrays; a key removed or repeated; every number made
// extreme), and some then a flipped bit or a cut. The first indexes each take one shape that costs the
// most where it is not expected: line and paragraph breaks in every text, one element of a list 2,000
// times, one id for every entry of every list, far-off days, and every number at a 64-bit or double edge.
Mutant mutate(const QByteArray &sample, std::uint64_t seed, std::uint64_t index);

// The sample with its longest list (the one of most elements) holding `copies` elements, its own
// repeated in turn; the sample unchanged when it has no list with an element.
QByteArray grown(const QByteArray &sample, int copies);

} // namespace velmora::mutation
