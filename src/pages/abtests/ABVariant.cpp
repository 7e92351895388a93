/*
 * Matches a test's treatments to product pages by title, then judges each treatment against the
 * original. The list built from the pages feeds the statistics, which share one definition of
 * successes (downloads plus redownloads) and one of trials. Missing or too small numbers travel as
 * absent values, so a result is either computable or not there. Picking a winner needs the
 * threshold of enough numbers on both sides, while the lift and chance functions check only that
 * they can divide; their callers apply the threshold first.
 */
#include "pages/abtests/ABVariant.h"

#include <cmath>

namespace velmora::abtests {

namespace {

// `normalized` must already have gone through the same normalization, since only the page's side
// is normalized here. With duplicate titles the first page wins.
const PageTitles::Page *pageTitled(const QList<PageTitles::Page> &pages, const QString &normalized)
{
    for (const PageTitles::Page &page : pages) {
        if (normalizedPageTitle(page.pageTitle) == normalized)
            return &page;
    }
    return nullptr;
}

ABVariant variantFrom(const QString &name, bool isOriginal, const PageTitles::Page *page)
{
    ABVariant variant { name, isOriginal, {}, {}, {}, {} };
    if (page) {
        variant.impressions = page->impressions;
        variant.pageViews = page->pageViews;
        variant.downloads = page->downloads;
        variant.redownloads = page->redownloads;
    }
    return variant;
}

double successesOf(const ABVariant &variant)
{
    // An absent count adds 0, so a variant without any downloads has zero successes, not an
    // unknown number.
    return variant.downloads.value_or(0) + variant.redownloads.value_or(0);
}

// Trials that can divide: present and above 0 (NaN fails).
std::optional<double> positiveTrials(const ABVariant &variant)
{
    const std::optional<double> trials = trialsOf(variant);
    return trials && *trials > 0 ? trials : std::nullopt;
}

} // namespace

std::optional<QList<ABVariant>> variantsOf(const ABTest &test, const PageTitles *titles)
{
    if (!titles || test.treatments.isEmpty())
        return std::nullopt;
    QList<ABVariant> treatments;
    bool anyPage = false;
    for (const QString &name : test.treatments) {
        const PageTitles::Page *page = pageTitled(titles->pages, normalizedPageTitle(name));
        anyPage = anyPage || page;
        treatments.append(variantFrom(name, false, page));
    }
    // One treatment with a page is enough to go on; the others stay in the list with absent
    // figures.
    if (!anyPage)
        return std::nullopt;
    // The original keeps its row even when no page matches, also with absent figures.
    QList<ABVariant> variants { variantFrom(kOriginal, true, pageTitled(titles->pages, QStringLiteral("default product page"))) };
    variants.append(treatments);
    return variants;
}

std::optional<double> trialsOf(const ABVariant &variant)
{
    if (variant.impressions && *variant.impressions > 0)
        return variant.impressions;
    return variant.pageViews;
}

bool hasEnoughNumbers(const ABVariant &variant)
{
    // Redownloads do not help to reach the 5: 4 downloads and 10 redownloads are not enough,
    // although both count in the rate afterwards.
    return variant.downloads && *variant.downloads >= 5 && positiveTrials(variant);
}

std::optional<double> conversionOf(const ABVariant &variant)
{
    if (!hasEnoughNumbers(variant))
        return std::nullopt;
    // Reading the trials without a check relies on the test above, which has found them present
    // and above 0.
    return successesOf(variant) / *trialsOf(variant);
}

const ABVariant *controlOf(const QList<ABVariant> &variants)
{
    for (const ABVariant &variant : variants) {
        if (variant.isOriginal)
            return &variant;
    }
    return nullptr;
}

std::optional<double> liftOverControl(const ABVariant &control, const ABVariant &treatment)
{
    const std::optional<double> controlTrials = positiveTrials(control);
    if (!controlTrials)
        return std::nullopt;
    const double controlRate = successesOf(control) / *controlTrials;
    const std::optional<double> treatmentTrials = positiveTrials(treatment);
    if (!treatmentTrials || !(controlRate > 0))
        return std::nullopt;
    const double treatmentRate = successesOf(treatment) / *treatmentTrials;
    // A control at 50 of 1000 and a treatment at 70 of 1000 give (0.07 - 0.05) / 0.05 = 0.4.
    return (treatmentRate - controlRate) / controlRate;
}

std::optional<double> chanceToBeatOriginal(const ABVariant &control, const ABVariant &treatment)
{
    const std::optional<double> nc = trialsOf(control);
    const std::optional<double> nt = trialsOf(treatment);
    if (!nc || !nt || !(*nc > 0) || !(*nt > 0))
        return std::nullopt;
    // Successes can exceed trials, for example when page views stand in for impressions. Capping
    // them keeps each rate below 1, and so each variance above 0.
    auto capped = [](double n, double s) { return n < s ? n : s; };
    const double xc = capped(*nc, successesOf(control));
    const double xt = capped(*nt, successesOf(treatment));
    const double pc = (xc + 1) / (*nc + 2);
    const double pt = (xt + 1) / (*nt + 2);
    const double varC = pc * (1 - pc) / (*nc + 3);
    const double varT = pt * (1 - pt) / (*nt + 3);
    const double spread = varC + varT;
    if (!(spread > 0))
        return std::nullopt;
    // With 998 trials each and 49 against 69 successes, the rates are 50 / 1000 = 0.05 and 70 /
    // 1000 = 0.07, the spread's root is about 0.0106, z is about 1.89 and the chance about 0.97.
    const double z = (pt - pc) / std::sqrt(spread);
    return 0.5 * (1 + std::erf(z / 1.4142135623730951));
}

std::optional<ABWinner> winnerOf(const std::optional<QList<ABVariant>> &variants)
{
    if (!variants)
        return std::nullopt;
    const ABVariant *control = controlOf(*variants);
    if (!control || !hasEnoughNumbers(*control))
        return std::nullopt;
    const double controlRate = successesOf(*control) / *trialsOf(*control);
    if (!(controlRate > 0))
        return std::nullopt;
    for (const ABVariant &variant : *variants) {
        if (&variant == control || !hasEnoughNumbers(variant))
            continue;
        const std::optional<double> chance = chanceToBeatOriginal(*control, variant);
        // A treatment below the threshold is passed over, and the search ends at the first one
        // that reaches it, even if a later one has a higher chance.
        if (!chance || *chance < kWinningChance)
            continue;
        const double rate = successesOf(variant) / *trialsOf(variant);
        return ABWinner { variant, *chance, (rate - controlRate) / controlRate };
    }
    return std::nullopt;
}

} // namespace velmora::abtests
