#include "pages/abtests/ABVariantTable.h"

#include "design/Symbols.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/abtests/ABTexts.h"
#include "pages/abtests/ABWidgets.h"
#include "pages/abtests/ConfidenceMeter.h"
#include "pages/shared/overview/OverviewTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::abtests {

namespace {

enum class CountColumn { impressions, pageViews, downloads };

const QList<QList<CountColumn>> &columnLayouts()
{
    static const QList<QList<CountColumn>> layouts {
        { CountColumn::impressions, CountColumn::pageViews, CountColumn::downloads },
        { CountColumn::pageViews, CountColumn::downloads },
        { CountColumn::downloads },
    };
    return layouts;
}

QString columnTitle(CountColumn column)
{
    switch (column) {
    case CountColumn::impressions:
        return QStringLiteral("Impressions");
    case CountColumn::pageViews:
        return QStringLiteral("Page views");
    case CountColumn::downloads:
        return QStringLiteral("Downloads");
    }
    return {};
}

std::optional<double> columnValue(const ABVariant &variant, CountColumn column)
{
    switch (column) {
    case CountColumn::impressions:
        return variant.impressions;
    case CountColumn::pageViews:
        return variant.pageViews;
    case CountColumn::downloads:
        if (!variant.downloads)
            return std::nullopt;
        return *variant.downloads + variant.redownloads.value_or(0);
    }
    return std::nullopt;
}

// A row's chance and lift against the control, only when both are judged.
struct RowComparison
{
    std::optional<double> chance;
    std::optional<double> lift;
};

RowComparison compare(const ABVariant &row, const ABVariant *control)
{
    if (!control || &row == control || !hasEnoughNumbers(row) || !hasEnoughNumbers(*control))
        return {};
    return { chanceToBeatOriginal(*control, row), liftOverControl(*control, row) };
}

QWidget *nameCell(const ABVariant &variant, const RowComparison &comparison)
{
    auto *cell = new QWidget;
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(makeText(variant.name, 12.5, QFont::Medium, RDColor::ink));
    if (comparison.chance && *comparison.chance >= kWinningChance) {
        auto *mark = new QLabel;
        mark->setObjectName(QStringLiteral("winning-mark"));
        mark->setPixmap(symbolIcon(QStringLiteral("checkmark.circle.fill"), 11, RDColor::good.color()).pixmap(11, 11));
        row->addWidget(mark);
    }
    row->addStretch(1);
    return cell;
}

} // namespace

ABVariantTable::ABVariantTable(QList<ABVariant> variants, QWidget *parent)
    : QWidget(parent)
    , m_variants(std::move(variants))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (int layout = 0; layout < columnLayouts().size(); ++layout) {
        QWidget *grid = makeGrid(layout);
        grid->setVisible(layout == 0);
        m_grids.append(grid);
        column->addWidget(grid);
    }
    const bool allEnough = std::all_of(m_variants.cbegin(), m_variants.cend(), &hasEnoughNumbers);
    if (!allEnough)
        column->addWidget(makeText(QStringLiteral("Needs 5 downloads per variant"), 12, QFont::Normal, RDColor::muted));
}

QWidget *ABVariantTable::makeGrid(int layout)
{
    const QList<CountColumn> &columns = columnLayouts()[layout];
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("variant-grid-%1").arg(layout));
    auto *grid = new QGridLayout(widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(10);

    const ABVariant *control = controlOf(m_variants);
    std::optional<double> best;
    for (const ABVariant &variant : m_variants) {
        if (const auto conversion = conversionOf(variant); conversion && (!best || *conversion > *best))
            best = conversion;
    }

    auto header = [&](int at, const QString &text, Qt::Alignment alignment) {
        TextLabel *label = makeText(text, 11.5, QFont::Normal, RDColor::muted);
        label->setAlignment(alignment | Qt::AlignVCenter);
        grid->addWidget(label, 0, at, alignment | Qt::AlignVCenter);
    };
    int at = 1;
    for (CountColumn countColumn : columns)
        header(at++, columnTitle(countColumn), Qt::AlignRight);
    header(at++, QStringLiteral("Conversion"), Qt::AlignRight);
    header(at++, QStringLiteral("vs Original"), Qt::AlignRight);
    header(at, QStringLiteral("Confidence"), Qt::AlignLeft);

    for (int r = 0; r < m_variants.size(); ++r) {
        const ABVariant &variant = m_variants[r];
        const RowComparison comparison = compare(variant, control);
        const int gridRow = r + 1;
        grid->addWidget(nameCell(variant, comparison), gridRow, 0, Qt::AlignLeft | Qt::AlignVCenter);
        int c = 1;
        for (CountColumn countColumn : columns) {
            const std::optional<double> value = columnValue(variant, countColumn);
            grid->addWidget(makeText(value ? overview::formatCompactCount(*value) : text::dash, 12.5, QFont::Normal,
                                value ? RDColor::ink : RDColor::muted, true),
                gridRow, c++, Qt::AlignRight | Qt::AlignVCenter);
        }
        const std::optional<double> conversion = conversionOf(variant);
        const bool bold = conversion && best && *conversion == *best;
        grid->addWidget(makeText(conversion ? percentText(conversion) : text::dash, 12.5, bold ? QFont::Bold : QFont::Normal,
                            conversion ? RDColor::ink : RDColor::muted, true),
            gridRow, c++, Qt::AlignRight | Qt::AlignVCenter);
        if (&variant == control) {
            grid->addWidget(makeText(QString(), 12.5, QFont::Normal, RDColor::muted), gridRow, c++);
        } else if (const std::optional<ChangeResult> change = liftChangeText(comparison.lift)) {
            grid->addWidget(makeText(change->text, 12.5, QFont::DemiBold, toneDynamicColor(change->good), true), gridRow, c++,
                Qt::AlignRight | Qt::AlignVCenter);
        } else {
            grid->addWidget(makeText(text::dash, 12.5, QFont::Normal, RDColor::muted, true), gridRow, c++,
                Qt::AlignRight | Qt::AlignVCenter);
        }
        grid->addWidget(new ConfidenceMeter(comparison.chance, variant.isOriginal), gridRow, c, Qt::AlignLeft | Qt::AlignVCenter);
    }
    grid->setColumnStretch(grid->columnCount(), 1);
    return widget;
}

QSize ABVariantTable::minimumSizeHint() const
{
    QSize size = QWidget::minimumSizeHint();
    size.setWidth(m_grids.last()->sizeHint().width());
    return size;
}

void ABVariantTable::chooseLayout(int width)
{
    int chosen = int(m_grids.size()) - 1;
    for (int layout = 0; layout < m_grids.size(); ++layout) {
        if (m_grids[layout]->sizeHint().width() <= width) {
            chosen = layout;
            break;
        }
    }
    if (chosen == m_shown)
        return;
    m_grids[m_shown]->setVisible(false);
    m_grids[chosen]->setVisible(true);
    m_shown = chosen;
}

void ABVariantTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    chooseLayout(event->size().width());
}

} // namespace velmora::abtests
