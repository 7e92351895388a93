/*
 * Declares the funnel as a tree of values: stages and steps in two separate lists, the apps they
 * concern, and the texts around them. Each type decodes itself through fromJson and compares by
 * value. Optional members mark what an answer may leave out, so code that reads them has to test
 * them first.
 */
#pragma once

#include "pages/shared/overview/FunnelData.h"

namespace velmora::overview {

// The home pages' funnel of a period (the "funnel" of the home block, of an app's "overview" view and
// of the lifetime answer). Keys are the field names; "sample", "using" and "byMonth" are lenient.
struct HomeFunnel
{
    // The kind is plain text and both figures are optional. The type does not guarantee that the
    // figure matching the kind is present, so check it before dereferencing.
    struct Change
    {
        QString kind; // "pct", "same", "was"
        std::optional<qint64> pct;
        std::optional<double> was;
        static Change fromJson(const JsonReader &in);
        friend bool operator==(const Change &, const Change &) = default;
    };
    struct Sample
    {
        double devices = 0;
        double back = 0;
        static Sample fromJson(const JsonReader &in);
        friend bool operator==(const Sample &, const Sample &) = default;
    };
    struct Using
    {
        double people = 0;
        double devices = 0;
        double optIn = 0;
        QString from;
        QString to;
        static Using fromJson(const JsonReader &in);
        friend bool operator==(const Using &, const Using &) = default;
    };
    // The defaulted equality covers the inherited FunnelStageHead part as well as the three
    // members added here.
    struct Stage : overview::FunnelStageHead
    {
        std::optional<Change> change;
        std::optional<Sample> sample;
        std::optional<Using> using_;
        static Stage fromJson(const JsonReader &in);
        friend bool operator==(const Stage &, const Stage &) = default;
    };
    using FunnelApp = overview::AppRecord<overview::IconKey::camel>;
    struct PerApp
    {
        QString appId;
        QString text;
        bool judged = false;
        bool recent = false;
        QString section;
        static PerApp fromJson(const JsonReader &in);
        friend bool operator==(const PerApp &, const PerApp &) = default;
    };
    struct Step
    {
        QString key;
        QString from;
        QString to;
        bool focus = false;
        std::optional<QString> rate;
        QString note;
        std::optional<QString> direction; // "up", "down"
        // A number beside the textual rate. The two are optional separately, so either can be
        // present without the other.
        std::optional<double> meter;
        std::optional<QString> best;
        std::optional<QString> bestEnds;
        QList<PerApp> perApp;
        // Absent differs from false under equality, so choose between nullopt and false
        // deliberately when building a step by hand.
        std::optional<bool> loose;
        static Step fromJson(const JsonReader &in);
        friend bool operator==(const Step &, const Step &) = default;
    };

    QString answer;
    QList<Stage> stages;
    QList<FunnelApp> apps;
    QList<Step> steps;
    std::optional<QString> against;
    QString footnote;
    std::optional<overview::Funnel::Months> byMonth;

    static HomeFunnel fromJson(const JsonReader &in);
    friend bool operator==(const HomeFunnel &, const HomeFunnel &) = default;
};

} // namespace velmora::overview
