#pragma once

#include "design/InsightKind.h"
#include "design/TextFormat.h"
#include "pages/listing/WordingPayload.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QHash>
#include <QString>

#include <optional>

namespace velmora::listing {

using WordingMap = QHash<QString, WordingPayload>; // by app id

// One kind of spelling difference summed over every app of the page.
struct RuleTotal
{
    QString kind;
    QString label;
    qint64 same = 0;
    qint64 pairs = 0;
    QString answer;
    friend bool operator==(const RuleTotal &, const RuleTotal &) = default;
};

struct WordingInsight
{
    InsightKind kind = InsightKind::neutral;
    QString label;
    std::optional<QString> headline;
    std::optional<QString> detail;
    std::optional<QString> appId; // the app to tag when the page shows several
    friend bool operator==(const WordingInsight &, const WordingInsight &) = default;
};

struct WordingHeadline
{
    QString caption;
    QString metric;
    QString sentence;
    std::optional<ChangeResult> delta;
    friend bool operator==(const WordingHeadline &, const WordingHeadline &) = default;
};

namespace wordingSummary {

// Kinds in order of first appearance; label and answer of the first finding of each kind.
QList<RuleTotal> ruleTotals(const QList<TrackedApp> &apps, const WordingMap &all);
WordingHeadline headline(const QList<TrackedApp> &apps, const WordingMap &all);
// The first open flag, the families to aim for and the families held, over the shown apps.
QList<WordingInsight> insights(const QList<TrackedApp> &shown, const WordingMap &all);

// "2 phrases read differently than people type", or the all-covered sentence.
QString flagsSentence(const WordingPayload &data);
// "3 families of spellings, 1 to aim for"
QString familiesSentence(const WordingPayload &data);
QString familiesHelp(const WordingPayload &data);
QString emptyDetail(const WordingPayload &data);

} // namespace wordingSummary

// What a family card draws: its verdict tag, rows in table order, the shared counts and the advice.
namespace familyCard {

QString verdictLabel(const WordingPayload::VariantGroup &group);
bool isBestRow(const WordingPayload::VariantGroup &group, const WordingPayload::Variant &variant);
QList<WordingPayload::Variant> orderedVariants(const WordingPayload::VariantGroup &group);
std::optional<qint64> sharedWithBest(const WordingPayload::VariantGroup &group, const QString &term);
std::optional<QString> adviceSentence(const WordingPayload::VariantGroup &group);
QString demandHelp(std::optional<qint64> demandPct);

} // namespace familyCard

// The evidence rows a flag card shows: all while unfolded or under 7, else the first 6.
QList<WordingPayload::Evidence> shownEvidence(const WordingPayload::MetadataFlag &flag, bool showAll);
// "3 of 4 act as one"
QString ruleChipCount(const WordingPayload::RuleFinding &rule);

} // namespace velmora::listing
