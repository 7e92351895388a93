#pragma once

#include "pages/abtests/ABTest.h"
#include "pages/abtests/PageTitles.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::abtests {

// One side of a test's comparison: the default product page ("Original") or a treatment, with the
// numbers of its product page over the test's days.
struct ABVariant
{
    QString name;
    bool isOriginal = false;
    std::optional<double> impressions;
    std::optional<double> pageViews;
    std::optional<double> downloads;
    std::optional<double> redownloads;

    friend bool operator==(const ABVariant &, const ABVariant &) = default;
};

// The variants of a test from its numbers: "Original" first, then every treatment in order. None
// without numbers, without treatments, or when no treatment has a page of its own yet.
std::optional<QList<ABVariant>> variantsOf(const ABTest &test, const PageTitles *titles);

// Trials: impressions when above 0, else page views (which may be 0).
std::optional<double> trialsOf(const ABVariant &variant);
// At least 5 first-time downloads and trials above 0: only then is a variant judged.
bool hasEnoughNumbers(const ABVariant &variant);
// (downloads + redownloads) / trials for a variant with enough numbers.
std::optional<double> conversionOf(const ABVariant &variant);
// The control row: the first variant marked as the original.
const ABVariant *controlOf(const QList<ABVariant> &variants);

// The relative change of t's conversion against the control's (0.4: 40 % more).
std::optional<double> liftOverControl(const ABVariant &control, const ABVariant &treatment);
// The probability that the treatment's true conversion beats the control's: Beta posteriors under a
// uniform prior compared by a normal approximation.
std::optional<double> chanceToBeatOriginal(const ABVariant &control, const ABVariant &treatment);

inline constexpr double kWinningChance = 0.9;

struct ABWinner
{
    ABVariant variant;
    double chance = 0;
    double lift = 0;
};

// The first treatment, in variant order, whose chance to beat the original reaches 0.9.
std::optional<ABWinner> winnerOf(const std::optional<QList<ABVariant>> &variants);

} // namespace velmora::abtests
