#pragma once

#include "design/InsightKind.h"
#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "pages/shared/listing/AuditPayload.h"
#include "store/AppFilter.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QHash>
#include <QString>

#include <optional>

namespace velmora::listing {

using AuditMap = QHash<QString, AuditPayload>; // by app id

// One word of one field of one app, in page order.
struct WordEntry
{
    QString appId;
    QString field;
    AuditPayload::Word word;
};

// A card of the insight row: its kind, label, headline and detail, and the app it speaks of.
struct AuditInsight
{
    InsightKind kind = InsightKind::neutral;
    QString label;
    QString headline;
    QString detail;
    QString appId;
};

struct KeywordsChars
{
    qint64 used = 0;
    qint64 allowed = 0;
};

// The summary over the apps of the Words tab. The headline and tiles take every app of the page;
// the insight cards take the apps the filter shows.
namespace auditSummary {

VerdictCounts wordCounts(const QList<TrackedApp> &apps, const AuditMap &all);
KeywordsChars keywordsChars(const QList<TrackedApp> &apps, const AuditMap &all);

// "14 of 22", the sentence, and the delta on the words not pulling their weight.
QString headlineMetric(const VerdictCounts &counts);
QString headlineSentence(qsizetype appCount);
ChangeResult headlineDelta(const VerdictCounts &counts);

// The "Keywords" tile: "97/100" and "3 free", or "–" without a note when no field has a limit.
QString keywordsTileValue(const KeywordsChars &chars);
std::optional<ChangeResult> keywordsTileNote(const KeywordsChars &chars);

QList<WordEntry> wordEntries(const QList<TrackedApp> &visible, const AuditMap &all);
std::optional<WordEntry> bestWord(const QList<WordEntry> &entries);
// Repeats first, then ignored words, then reviews without and with a rank; the rank does not order.
int cutFirstClass(const AuditPayload::Word &word);
bool cutFirstOrder(const WordEntry &a, const WordEntry &b);
std::optional<WordEntry> cutFirstWord(const QList<WordEntry> &entries);
QString cutFirstDetail(const AuditPayload::Word &word);
QString bestWordDetail(const AuditPayload::Word &word);

// Best word, cut first, then a stale keywords field or else a duplicated word; each when it exists.
QList<AuditInsight> insights(const QList<TrackedApp> &visible, const AuditMap &all);

} // namespace auditSummary

} // namespace velmora::listing
