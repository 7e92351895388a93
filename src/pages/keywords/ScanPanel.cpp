#include "pages/keywords/ScanPanel.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/CardPainter.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/keywords/StatTable.h"
#include "store/TextFormats.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace velmora::keywords {

namespace {

class ScanDivider final : public QWidget
{
public:
    explicit ScanDivider(QWidget *parent) : QWidget(parent) { setFixedHeight(9); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 4, width(), 1), RDColor::border.color());
    }
};

} // namespace

QString scanButtonTitle(const CountriesPayload &payload)
{
    return payload.scan ? QStringLiteral("Scan again") : QStringLiteral("Scan countries");
}

QString scanButtonToolTip(const CountriesPayload &payload)
{
    if (payload.nextScanAt)
        return QStringLiteral("Next scan available ") + dayText(payload.nextScanAt, DayYear::shown);
    return QStringLiteral("Checks your best searches in other countries");
}

NoScanPlaceholder::NoScanPlaceholder(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 14, 12, 14);
    row->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(symbolIcon(QStringLiteral("globe"), 20, RDColor::muted.color()).pixmap(20, 20));
    row->addWidget(icon);
    row->addWidget(new TextLabel(QStringLiteral("No scan yet. About 120 App Store searches, a few minutes."), uiFont(13), RDColor::secondary, this), 1);
}

void NoScanPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintDashedOutline(painter, QRectF(rect()), 10);
}

ScanPanel::ScanPanel(const QList<TrackedApp> &shown, bool severalApps, const CountriesByApp &all, bool busy, const Scan &scan, QWidget *parent)
    : Card(16, 16, parent)
{
    QVBoxLayout *column = contentLayout();
    column->setSpacing(12);
    auto *header = new RDCardHeader(std::nullopt, QStringLiteral("Where else could you rank?"), std::nullopt, nullptr, this);
    header->setToolTip(QStringLiteral("A one-time check of your 10 best searches in 12 countries where English searches are common, so "
                                      "you can see which are worth tracking daily. A scan can run once a week. Your home country on the "
                                      "same searches is the baseline."));
    column->addWidget(header);

    bool first = true;
    for (const TrackedApp &app : shown) {
        const auto found = all.constFind(app.id);
        if (found == all.constEnd())
            continue;
        const CountriesPayload &payload = *found;
        if (!first)
            column->addWidget(new ScanDivider(this));
        first = false;

        auto *block = new QWidget(this);
        block->setObjectName(app.id);
        auto *blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(12);
        auto *headerRow = new QHBoxLayout;
        headerRow->setSpacing(10);
        if (severalApps)
            headerRow->addWidget(new AppNameTag(appIdentity(app), 18, block));
        if (payload.scan) {
            auto *scanned = new TextLabel(scanHeaderText(*payload.scan), uiFont(12), RDColor::muted, block);
            scanned->setKeepsIdealWidth(true);
            headerRow->addWidget(scanned);
        }
        headerRow->addStretch(1);
        if (payload.nextScanAt) {
            auto *next = new TextLabel(QStringLiteral("Next scan ") + dayText(payload.nextScanAt), uiFont(12), RDColor::muted, block);
            next->setKeepsIdealWidth(true);
            headerRow->addWidget(next);
        }
        auto *button = new QPushButton(scanButtonTitle(payload), block);
        button->setObjectName(QStringLiteral("scanButton"));
        setSymbolIcon(button, QStringLiteral("globe"), 12, RDColor::ink);
        button->setToolTip(scanButtonToolTip(payload));
        button->setEnabled(!busy && !app.isCompetitor);
        connect(button, &QPushButton::clicked, this, [scan, app] {
            if (scan)
                scan(app);
        });
        headerRow->addWidget(button);
        blockColumn->addLayout(headerRow);

        if (!payload.scan) {
            blockColumn->addWidget(new NoScanPlaceholder(block));
        } else {
            blockColumn->addWidget(new StatTable(QStringLiteral("Country"), scanRows(app, *payload.scan), false, [](const StatRow &row) -> QWidget * {
                if (row.stat.isHome())
                    return makeCountryTag(QStringLiteral("Baseline"));
                if (row.stat.checked == 0)
                    return makeCountryTag(QStringLiteral("Checking…"));
                return nullptr;
            }, block));
        }
        column->addWidget(block);
    }
}

} // namespace velmora::keywords
