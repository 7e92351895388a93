#include "pages/listing/VariantCard.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/listing/WordingSummary.h"
#include "pages/shared/DemandBars.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/QuotedTermText.h"
#include "pages/shared/RankChip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora::listing {

namespace {

constexpr int youColumnWidth = 44;
constexpr int demandColumnWidth = 78; // the dots and "100%" in the kit's font
constexpr int namesColumnWidth = 46;
constexpr int sharedColumnWidth = 52;

QWidget *familyCell(QWidget *content, int width, Qt::Alignment alignment, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    cell->setFixedWidth(width);
    auto *row = bareRow(cell, 0);
    if (alignment & (Qt::AlignRight | Qt::AlignHCenter))
        row->addStretch(1);
    row->addWidget(content, 0, Qt::AlignVCenter);
    if (alignment & (Qt::AlignLeft | Qt::AlignHCenter))
        row->addStretch(1);
    return cell;
}

TextLabel *familyColumnLabel(const QString &text, Qt::Alignment alignment, const QString &tooltip = QString())
{
    TextLabel *label = makeColumnLabel(text);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (!tooltip.isEmpty())
        label->setToolTip(tooltip);
    return label;
}

QWidget *familyHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = bareRow(header, 8);
    row->setContentsMargins(0, 0, 0, 6);
    row->addWidget(familyColumnLabel(QStringLiteral("Spelling"), Qt::AlignLeft), 1);
    row->addWidget(familyCell(familyColumnLabel(QStringLiteral("You"), Qt::AlignHCenter), youColumnWidth, Qt::AlignHCenter, header));
    row->addWidget(familyCell(familyColumnLabel(QStringLiteral("Demand"), Qt::AlignLeft), demandColumnWidth, Qt::AlignLeft, header));
    row->addWidget(familyCell(familyColumnLabel(QStringLiteral("Names"), Qt::AlignRight,
                                                QStringLiteral("Rivals in the top 5 with this exact phrase in their name")),
                              namesColumnWidth, Qt::AlignRight, header));
    row->addWidget(familyCell(familyColumnLabel(QStringLiteral("Shared"), Qt::AlignRight,
                                                QStringLiteral("Top-10 apps this spelling shares with the one to use")),
                              sharedColumnWidth, Qt::AlignRight, header));
    return header;
}

DynamicColor namesColour(qint64 names)
{
    if (names >= 3)
        return RDColor::bad;
    return names >= 1 ? RDColor::ink : RDColor::muted;
}

QWidget *familyRow(const WordingPayload::VariantGroup &group, const WordingPayload::Variant &variant, QWidget *parent)
{
    const bool best = familyCard::isBestRow(group, variant);
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("spellingRow"));
    auto *row = bareRow(line, 8);
    row->setContentsMargins(0, 5, 0, 5);

    auto *spelling = new QWidget(line);
    auto *spellingRow = bareRow(spelling, 6);
    spellingRow->addWidget(listingText(variant.term, 12.5, best ? QFont::DemiBold : QFont::Normal, RDColor::ink, spelling));
    if (best) {
        auto *pill = new CapsuleLabel(group.isHeld() ? QStringLiteral("Holding") : QStringLiteral("Use this"),
                                      {uiFont(10.5, QFont::DemiBold), RDColor::good, dynamicColor(0xEAF6EF, 0x16332A), 1.0, 6, 1, false},
                                      spelling);
        pill->setObjectName(QStringLiteral("bestPill"));
        spellingRow->addWidget(pill);
    }
    spellingRow->addStretch(1);
    row->addWidget(spelling, 1);

    row->addWidget(familyCell(new RankChip(variant.rank, 36), youColumnWidth, Qt::AlignHCenter, line));

    auto *demand = new QWidget;
    auto *demandRow = bareRow(demand, 5);
    demandRow->addWidget(makeDemandBars(variant.demandPct, demand));
    demandRow->addWidget(listingText(variant.demandPct ? QStringLiteral("%1%").arg(*variant.demandPct) : QStringLiteral("\u2013"),
                                     11, QFont::Normal, RDColor::secondary, demand));
    demand->setToolTip(familyCard::demandHelp(variant.demandPct));
    row->addWidget(familyCell(demand, demandColumnWidth, Qt::AlignLeft, line));

    TextLabel *names = listingText(QString::number(variant.nameMatches), 12, QFont::Normal, namesColour(variant.nameMatches), nullptr);
    row->addWidget(familyCell(names, namesColumnWidth, Qt::AlignRight, line));

    TextLabel *shared = nullptr;
    const std::optional<qint64> count = best ? std::nullopt : familyCard::sharedWithBest(group, variant.term);
    if (count) {
        shared = listingText(QStringLiteral("%1/10").arg(*count), 12, QFont::Medium,
                             *count >= 7 ? RDColor::ink : RDColor::secondary, nullptr);
        shared->setToolTip(plainToolTip(QStringLiteral("\u201C%1\u201D and \u201C%2\u201D share %3 of their top 10")
                                            .arg(variant.term, group.best.value_or(QString()), QString::number(*count))));
    } else {
        shared = listingText(QStringLiteral("\u2013"), 12, QFont::Medium, RDColor::muted, nullptr);
    }
    shared->setObjectName(QStringLiteral("sharedCell"));
    row->addWidget(familyCell(shared, sharedColumnWidth, Qt::AlignRight, line));
    return line;
}

} // namespace

VariantCard::VariantCard(const WordingPayload::VariantGroup &group, QWidget *parent) : Card(16, 16, parent)
{
    setObjectName(QStringLiteral("variantCard"));
    QVBoxLayout *column = contentLayout();
    column->setSpacing(10);

    auto *header = new QWidget(this);
    auto *headerRow = bareRow(header, 8);
    auto *verdict = new RDTag(familyCard::verdictLabel(group), RDColor::secondary, header);
    verdict->setObjectName(QStringLiteral("verdictTag"));
    verdict->setAccessibleName(familyCard::verdictLabel(group));
    headerRow->addWidget(verdict);
    headerRow->addStretch(1);
    column->addWidget(header);

    auto *table = new QWidget(this);
    auto *tableColumn = bareColumn(table, 0);
    tableColumn->addWidget(familyHeader(table));
    tableColumn->addWidget(new Hairline(table));
    const QList<WordingPayload::Variant> rows = familyCard::orderedVariants(group);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            tableColumn->addWidget(new Hairline(table));
        tableColumn->addWidget(familyRow(group, rows.at(i), table));
    }
    column->addWidget(table);

    if (const std::optional<QString> advice = familyCard::adviceSentence(group)) {
        QLabel *sentence = quotedTermText(*advice, 12.5, this);
        sentence->setObjectName(QStringLiteral("adviceSentence"));
        setWidgetColour(sentence, QPalette::WindowText, RDColor::secondary);
        column->addWidget(sentence);
    }
}

} // namespace velmora::listing
