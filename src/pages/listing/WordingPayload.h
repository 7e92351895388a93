#pragma once

#include "platform/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::listing {

// The service's comparison of the spellings among an app's tracked searches, and its check of the
// live title and subtitle against the way people type them (the "wording" view).
struct WordingPayload
{
    struct Leader
    {
        std::optional<QString> name;
        bool isYou = false;
        static Leader fromJson(const JsonReader &in);
        friend bool operator==(const Leader &, const Leader &) = default;
    };

    struct Variant
    {
        QString term;
        std::optional<qint64> rank;
        std::optional<qint64> demandPct;
        qint64 nameMatches = 0;
        std::optional<Leader> leader;
        static Variant fromJson(const JsonReader &in);
        friend bool operator==(const Variant &, const Variant &) = default;
    };

    struct Pair
    {
        QString a;
        QString b;
        qint64 shared = 0;
        std::optional<qint64> rankA;
        std::optional<qint64> rankB;
        static Pair fromJson(const JsonReader &in);
        friend bool operator==(const Pair &, const Pair &) = default;
    };

    struct VariantGroup
    {
        QString key;
        QList<Variant> variants;
        QList<Pair> pairs;
        std::optional<QString> best;
        QString answer;
        std::optional<QString> kind;
        std::optional<QString> pick;
        static VariantGroup fromJson(const JsonReader &in);
        friend bool operator==(const VariantGroup &, const VariantGroup &) = default;

        // The spelling to use ranks below the top 3 (or not at all): one to aim for.
        bool isToAimFor() const;
        // The spelling to use ranks in the top 3, or no variant carries it.
        bool isHeld() const;
        // The service's verdict word, else "same", "partial" or "separate" by the pairs' mean.
        QString resolvedKind() const;
        // The last of the answer's sentences, when it has two or more.
        std::optional<QString> lastAnswerSentence() const;
    };

    struct RuleFinding
    {
        QString kind;
        QString label;
        QList<Pair> pairs;
        QString verdict;
        std::optional<qint64> sameCount;
        std::optional<qint64> separateCount;
        QString answer;
        static RuleFinding fromJson(const JsonReader &in);
        friend bool operator==(const RuleFinding &, const RuleFinding &) = default;

        // The service's count, else the pairs sharing 7 or more of their top 10.
        qint64 resolvedSameCount() const;
    };

    struct Evidence
    {
        QString term;
        std::optional<qint64> rank;
        QString note;
        static Evidence fromJson(const JsonReader &in);
        friend bool operator==(const Evidence &, const Evidence &) = default;
    };

    struct MetadataFlag
    {
        QString field; // "title", anything else is the subtitle
        QString phrase;
        QString message;
        QList<Evidence> evidence;
        std::optional<bool> covered;
        std::optional<QString> fix;
        static MetadataFlag fromJson(const JsonReader &in);
        friend bool operator==(const MetadataFlag &, const MetadataFlag &) = default;

        bool isOpen() const { return covered != true; }
    };

    QList<VariantGroup> variantGroups;
    QList<RuleFinding> rules;
    QList<MetadataFlag> metadataFlags;
    std::optional<QString> asOf;
    qint64 keywordCount = 0;

    static WordingPayload fromJson(const JsonReader &in);
    friend bool operator==(const WordingPayload &, const WordingPayload &) = default;
};

// The label of a rule kind ("& vs and", "Plurals", ...), the finding's own label for other kinds.
QString ruleKindLabel(const QString &kind, const QString &label);

} // namespace velmora::listing
