#pragma once

#include "platform/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::abtests {

// The service's "pages" view of one app over a test's days: the App Store numbers of every product page
// (by title) in total and per day, and the app's own numbers per day. Strict: one bad value anywhere
// rejects the whole answer. Counts are doubles; absent is not zero.
struct PageTitles
{
    struct Page
    {
        QString pageTitle;
        std::optional<double> impressions;
        std::optional<double> pageViews;
        std::optional<double> downloads;
        std::optional<double> redownloads;

        static Page fromJson(const JsonReader &in);
        friend bool operator==(const Page &, const Page &) = default;
    };

    struct Day
    {
        QString date;
        QString pageTitle;
        std::optional<double> impressions;
        std::optional<double> pageViews;
        std::optional<double> downloads;
        std::optional<double> redownloads;

        static Day fromJson(const JsonReader &in);
        friend bool operator==(const Day &, const Day &) = default;
    };

    struct Overall
    {
        QString date;
        double impressions = 0;
        double storePageViews = 0;
        std::optional<double> otherPageViews;
        double downloads = 0;

        static Overall fromJson(const JsonReader &in);
        friend bool operator==(const Overall &, const Overall &) = default;
    };

    QList<Page> pages;
    std::optional<QList<Day>> days;
    std::optional<QList<Overall>> overall;

    static PageTitles fromJson(const JsonReader &in);
    friend bool operator==(const PageTitles &, const PageTitles &) = default;
};

// A page title as the variants and the chart match it: blanks (spaces and tabs) trimmed, lower-cased.
QString normalizedPageTitle(const QString &title);

} // namespace velmora::abtests
