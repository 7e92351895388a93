#include "pages/abtests/ABShotRows.h"

#include "design/ProgressSpinner.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "pages/abtests/ABPerformanceModel.h"
#include "pages/abtests/ABWidgets.h"
#include "pages/abtests/ShotImage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora::abtests {

namespace {

constexpr double kSameWidth = 64;
constexpr double kDifferentWidth = 100;

// "Label: value": the label in the label style, the value wrapping beside it.
QWidget *noteLine(const QString &label, const QString &value)
{
    auto *line = new QWidget;
    auto *layout = bareRow(line, 0);
    layout->addWidget(makeText(label + QStringLiteral(": "), 12.5, QFont::DemiBold, RDColor::secondary), 0, Qt::AlignTop);
    layout->addWidget(makeWrappedText(value, 12.5, QFont::Normal, RDColor::ink), 1);
    return line;
}

QWidget *legendItem(DynamicColor colour, const QString &name)
{
    auto *item = new QWidget;
    item->setFixedWidth(100);
    auto *layout = bareRow(item, 5);
    layout->addWidget(new Dot(colour, 7), 0, Qt::AlignTop);
    layout->addWidget(makeWrappedText(name, 11.5, QFont::DemiBold, RDColor::secondary), 1);
    return item;
}

} // namespace

QString shownTreatmentName(const ABTest &test)
{
    for (const QString &name : test.treatments) {
        if (test.shots && test.shots->contains(name))
            return name;
    }
    return QStringLiteral("Treatment");
}

ABShotRows::ABShotRows(const ABTest &test, const std::optional<ABInsightState> &state, IconImageCache *cache,
    std::function<void(int position)> onZoom, QWidget *parent)
    : QWidget(parent)
    , m_treatment(shownTreatmentName(test))
    , m_cache(cache)
    , m_onZoom(std::move(onZoom))
{
    setObjectName(QStringLiteral("shot-rows"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(0);

    const ABInsight *insight = state ? std::get_if<ABInsight>(&*state) : nullptr;
    column->addWidget(header(state));
    column->addSpacing(12);

    auto *legend = new QWidget;
    auto *legendRow = bareRow(legend, 10);
    legendRow->addWidget(legendItem(kOriginalColour, kOriginal));
    legendRow->addWidget(legendItem(kTreatmentColour, m_treatment));
    legendRow->addStretch(1);
    column->addWidget(legend);
    column->addSpacing(8);

    const QStringList originals = test.shots ? test.shots->value(kOriginal) : QStringList();
    const QStringList treatments = test.shots ? test.shots->value(m_treatment) : QStringList();
    const qsizetype count = std::max(originals.size(), treatments.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0) {
            column->addSpacing(10);
            auto *divider = new QWidget;
            divider->setFixedHeight(1);
            divider->setObjectName(QStringLiteral("divider"));
            column->addWidget(divider);
            column->addSpacing(10);
        }
        column->addWidget(row(int(i), originals.value(i), treatments.value(i), insight));
    }
    if (insight) {
        column->addSpacing(14);
        column->addWidget(summary(*insight));
    }
}

QWidget *ABShotRows::header(const std::optional<ABInsightState> &state)
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("insight-header"));
    auto *layout = bareRow(header, 8);
    if (!state || std::holds_alternative<ABInsightLoading>(*state)) {
        layout->addWidget(new ProgressSpinner);
        layout->addWidget(makeText(QStringLiteral("Comparing the screenshots"), 12.5, QFont::Normal, RDColor::muted), 1);
    } else if (const auto *unavailable = std::get_if<ABInsightUnavailable>(&*state)) {
        layout->addWidget(makeSymbol(QStringLiteral("sparkles"), 13, RDColor::muted));
        layout->addWidget(makeText(unavailable->message, 12.5, QFont::Normal, RDColor::muted), 1);
    } else {
        layout->addWidget(makeSymbol(QStringLiteral("sparkles"), 13, RDColor::accent), 0, Qt::AlignTop);
        layout->addWidget(makeWrappedText(std::get<ABInsight>(*state).headline, 15, QFont::DemiBold, RDColor::ink), 1);
    }
    return header;
}

QWidget *ABShotRows::row(int index, const QString &original, const QString &treatment, const ABInsight *insight)
{
    const ABInsight::ShotNote *note = insight ? insight->noteAt(index) : nullptr;
    const bool same = note ? note->same : (!original.isEmpty() && original == treatment);
    const double width = same ? kSameWidth : kDifferentWidth;

    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("shot-row-%1").arg(index));
    auto *layout = bareRow(row, 10);
    for (const QString &url : { original, treatment }) {
        auto *cell = new QWidget;
        cell->setFixedWidth(100);
        auto *cellLayout = bareColumn(cell, 0);
        if (url.isEmpty()) {
            TextLabel *none = makeText(QStringLiteral("None"), 11.5, QFont::Normal, RDColor::muted);
            none->setAlignment(Qt::AlignCenter);
            none->setFixedSize(int(width), 60);
            cellLayout->addWidget(none);
        } else {
            auto *image = new ShotImage(url, width, 1, m_cache);
            connect(image, &ShotImage::clicked, this, [this, index] {
                if (m_onZoom)
                    m_onZoom(index);
            });
            cellLayout->addWidget(image);
        }
        cellLayout->addStretch(1);
        layout->addWidget(cell, 0, Qt::AlignTop);
    }

    auto *notes = new QWidget;
    auto *notesLayout = bareColumn(notes, 6);
    notesLayout->setContentsMargins(6, 0, 0, 0);
    auto *title = new QWidget;
    auto *titleRow = bareRow(title, 6);
    titleRow->addWidget(makeText(QStringLiteral("Screenshot %1").arg(index + 1), 12.5, QFont::DemiBold, RDColor::ink));
    if (index < 3)
        titleRow->addWidget(new Capsule(Capsule::Kind::searchBadge, QStringLiteral("In search")));
    titleRow->addStretch(1);
    notesLayout->addWidget(title);
    if (same) {
        notesLayout->addWidget(makeText(QStringLiteral("Same in both"), 12.5, QFont::Normal, RDColor::muted));
    } else if (note) {
        if (!note->original.isEmpty())
            notesLayout->addWidget(noteLine(kOriginal, note->original));
        if (!note->treatment.isEmpty())
            notesLayout->addWidget(noteLine(m_treatment, note->treatment));
        if (!note->likelyEffect.isEmpty())
            notesLayout->addWidget(makeWrappedText(note->likelyEffect, 13, QFont::Medium, RDColor::accent));
    }
    notesLayout->addStretch(1);
    layout->addWidget(notes, 1);
    return row;
}

QWidget *ABShotRows::summary(const ABInsight &insight)
{
    auto *summary = new QWidget;
    summary->setObjectName(QStringLiteral("insight-summary"));
    auto *layout = bareColumn(summary, 10);
    if (insight.winner && insight.why) {
        auto *verdict = new QWidget;
        verdict->setObjectName(QStringLiteral("verdict"));
        auto *verdictRow = bareRow(verdict, 8);
        verdictRow->setContentsMargins(10, 10, 10, 10);
        verdictRow->addWidget(makeSymbol(QStringLiteral("checkmark.circle.fill"), 13, RDColor::good), 0, Qt::AlignTop);
        auto *texts = new QWidget;
        auto *textsLayout = bareColumn(texts, 3);
        textsLayout->addWidget(makeWrappedText(*insight.winner + QStringLiteral(" won"), 13, QFont::DemiBold, RDColor::good));
        textsLayout->addWidget(makeWrappedText(*insight.why, 13, QFont::Normal, RDColor::ink));
        verdictRow->addWidget(texts, 1);
        layout->addWidget(verdict);
    }
    layout->addWidget(makeWrappedText(insight.read, 13, QFont::Normal, RDColor::secondary));
    auto *next = new QWidget;
    auto *nextRow = bareRow(next, 6);
    nextRow->addWidget(makeText(QStringLiteral("Next test"), 12, QFont::DemiBold, RDColor::accent), 0, Qt::AlignTop);
    nextRow->addWidget(makeWrappedText(insight.nextTest, 13, QFont::Normal, RDColor::ink), 1);
    layout->addWidget(next);
    return summary;
}

void ABShotRows::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(panel, RDColor::accentSoft.color(0.5));
    for (const QWidget *child : findChildren<QWidget *>(QStringLiteral("divider"), Qt::FindDirectChildrenOnly))
        painter.fillRect(child->geometry(), RDColor::border.color());
    for (const QWidget *child : findChildren<QWidget *>(QStringLiteral("verdict"), Qt::FindChildrenRecursively)) {
        QPainterPath box;
        box.addRoundedRect(QRectF(child->geometry().translated(child->parentWidget()->mapTo(this, QPoint()))), 10, 10);
        painter.fillPath(box, RDColor::good.color(0.08));
    }
}

} // namespace velmora::abtests
