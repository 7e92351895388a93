#pragma once

#include "pages/shared/listing/AuditPayload.h"
#include "pages/shared/search/SearchScore.h"
#include "platform/Json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::recommendations {

// A complete listing the service wrote and checked for one angle.
struct CheckedDraft
{
    struct Why
    {
        QString text;
        QStringList searches;
        static Why fromJson(const JsonReader &in);
        friend bool operator==(const Why &, const Why &) = default;
    };
    struct Trim
    {
        QString field; // "name", "subtitle" or "keywords"
        QString removed;
        QString reason;
        static Trim fromJson(const JsonReader &in);
        friend bool operator==(const Trim &, const Trim &) = default;
    };

    QString name;
    QString subtitle;
    QString keywords;
    QMap<QString, Why> why; // keyed "name", "subtitle", "keywords"
    QList<Trim> trimmed;

    static CheckedDraft fromJson(const JsonReader &in);
    friend bool operator==(const CheckedDraft &, const CheckedDraft &) = default;
};

// A draft the service stored for an angle; current turns false once ranks or the listing moved on.
struct SavedDraft
{
    CheckedDraft draft;
    bool current = true;
    static SavedDraft fromJson(const JsonReader &in);
    friend bool operator==(const SavedDraft &, const SavedDraft &) = default;
};

// The service's recommended listing changes of one app (the "recommendations" view).
struct RecommendationsPayload
{
    struct Outlook
    {
        QString text;
        std::optional<QString> tone; // "down" falls; anything else rises
        static Outlook fromJson(const JsonReader &in);
        friend bool operator==(const Outlook &, const Outlook &) = default;
    };
    struct Word
    {
        QString word;
        QString change;
        std::optional<QString> reason;
        static Word fromJson(const JsonReader &in);
        friend bool operator==(const Word &, const Word &) = default;
    };
    struct FieldSuggestion
    {
        QString field; // "title", "subtitle", "keywords" or another name shown as it is
        qint64 limit = 0;
        std::optional<QString> current;
        QString suggested;
        QStringList why;
        std::optional<QList<Word>> words;
        static FieldSuggestion fromJson(const JsonReader &in);
        friend bool operator==(const FieldSuggestion &, const FieldSuggestion &) = default;
        // The suggestion differs from the live value (none counting as empty).
        bool isChanged() const { return suggested != current.value_or(QString()); }
    };
    struct Angle
    {
        std::optional<QString> phrase;
        QString name;
        QString shortName; // "short"
        QString headline;
        QString lede;
        QList<FieldSuggestion> fields;
        QStringList expect;
        std::optional<QList<Outlook>> outlook;
        std::optional<QString> risk;
        bool recommended = false;
        static Angle fromJson(const JsonReader &in);
        friend bool operator==(const Angle &, const Angle &) = default;
    };
    struct Considered
    {
        QString name;
        QString why;
        static Considered fromJson(const JsonReader &in);
        friend bool operator==(const Considered &, const Considered &) = default;
    };
    struct Fix
    {
        QString text;
        QString tag;
        static Fix fromJson(const JsonReader &in);
        friend bool operator==(const Fix &, const Fix &) = default;
    };

    std::optional<QString> brand;
    QList<Angle> angles;
    std::optional<QList<Considered>> considered;
    QList<Fix> fixes;
    qint64 keywordCount = 0;
    std::optional<QString> ranksCheckedAt;
    QMap<QString, SavedDraft> drafts; // by angle key
    // By search text; absent when the member is missing, null or does not read as scores.
    std::optional<QMap<QString, search::SearchScore>> scores;

    static RecommendationsPayload fromJson(const JsonReader &in);
    friend bool operator==(const RecommendationsPayload &, const RecommendationsPayload &) = default;
};

// One reason sentence of an angle and its direction.
struct OutlookLine
{
    QString text;
    std::optional<QString> tone;
};

// "lead:" and the phrase exactly as sent, or "keep" for an angle without one: the key of the angle's
// saved draft and of a draft request.
QString angleKey(const RecommendationsPayload::Angle &angle);
// Each angle's key in order, made distinct where two angles share one (a second angle without a phrase,
// say), so that every option card has a key of its own.
QStringList optionKeys(const RecommendationsPayload &data);
// The outlook when sent (even empty), else every expected effect without a tone.
QList<OutlookLine> outlookLines(const RecommendationsPayload::Angle &angle);

// The reply of a draft request: a success only with ok and a draft.
struct DraftOutcome
{
    bool ok = false;
    std::optional<CheckedDraft> draft;
    std::optional<QString> message;
    static DraftOutcome fromJson(const JsonReader &in);
    bool succeeded() const { return ok && draft.has_value(); }
};

// The one member of an app's "metadata" view the recommendations read: whether the keywords field the
// service judges predates the live version.
struct StaleHead
{
    using Stale = listing::AuditPayload::Stale;
    std::optional<Stale> keywordsStale;
    static StaleHead fromJson(const JsonReader &in);
};

} // namespace velmora::recommendations
