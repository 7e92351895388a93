/*
 * Shows for each app it is given either the table of its last country scan or a placeholder, with
 * a button to ask for another scan. The static inputOf joins the shown apps with their payloads,
 * and setInput feeds the result to one block per app id, so a block's widgets live on while the
 * data changes. Each block turns scan data into rows for a StatTable. Clicks go the other way: a
 * block emits the panel's scanClicked with the app it holds, and nothing here starts a scan
 * itself.
 */
#include "pages/keywords/ScanPanel.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/CardPainter.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "design/LeadBlockLayout.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/keywords/StatTable.h"
#include "store/TextFormats.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace velmora::keywords {

namespace {

QString scanTitle(bool scanned)
{
    return scanned ? QStringLiteral("Scan again") : QStringLiteral("Scan countries");
}

QString scanToolTip(const std::optional<QString> &nextScanAt)
{
    if (nextScanAt)
        return QStringLiteral("Next scan available ") + dayText(nextScanAt, DayYear::shown);
    return QStringLiteral("Checks your best searches in other countries");
}

QList<StatTable::Row> scanTableRows(const TrackedApp &app, const CountriesPayload::Scan &scan)
{
    QList<StatTable::Row> rows;
    for (const StatRow &row : scanRows(app, scan)) {
        // The home test wins over the unchecked one, so a home row with nothing checked yet still
        // reads "Baseline". A row with checked figures from another country gets no tag. The false
        // makes the row non-removable, so the table gives it no remove button.
        QString tag;
        if (row.stat.isHome())
            tag = QStringLiteral("Baseline");
        else if (row.stat.checked == 0)
            tag = QStringLiteral("Checking…");
        rows.append({ row, tag, false });
    }
    return rows;
}

// One app's part of the panel, kept by the app's id: its header row, then the scan's table or the
// placeholder. Every block but the first has a hairline above it, 4 below its top edge.
class ScanBlock final : public QWidget
{
public:
    ScanBlock(const TrackedApp &app, ScanPanel *panel)
        : QWidget(panel)
        , m_app(app)
        , m_column(new QVBoxLayout(this))
    {
        setObjectName(app.id);
        m_column->setSpacing(12);
        // The app and its last scan on the left, the next scan and the button on the right; in a narrow
        // card the right-hand pair goes on a line of its own below.
        auto *header = new QWidget(this);
        m_header = new LeadBlockLayout(10, 0, header);
        m_header->setContentsMargins(0, 0, 0, 0);
        m_header->setCentred(true);
        auto *about = new QWidget(header);
        m_about = new QHBoxLayout(about);
        m_about->setContentsMargins(0, 0, 0, 0);
        m_about->setSpacing(10);
        m_tag = new AppNameTag(appIdentity(app), 18, about);
        m_about->addWidget(m_tag);
        m_scanned = new TextLabel(QString(), uiFont(12), RDColor::muted, about);
        m_scanned->setKeepsIdealWidth(true);
        m_about->addWidget(m_scanned);
        m_header->addWidget(about);
        auto *actions = new QWidget(header);
        auto *actionsRow = new QHBoxLayout(actions);
        actionsRow->setContentsMargins(0, 0, 0, 0);
        actionsRow->setSpacing(10);
        actionsRow->addStretch(1);
        m_next = new TextLabel(QString(), uiFont(12), RDColor::muted, actions);
        m_next->setKeepsIdealWidth(true);
        actionsRow->addWidget(m_next);
        m_button = new QPushButton(actions);
        m_button->setObjectName(QStringLiteral("scanButton"));
        setSymbolIcon(m_button, QStringLiteral("globe"), 12, RDColor::ink);
        // The handler reads m_app at the time of the click, so after setInput has swapped the app
        // the signal carries the new one.
        connect(m_button, &QPushButton::clicked, panel, [panel, this] { emit panel->scanClicked(m_app); });
        actionsRow->addWidget(m_button);
        m_header->addWidget(actions);
        m_column->addWidget(header);
    }

    void setInput(const ScanPanel::App &input, bool severalApps, bool busy, bool first)
    {
        // A divided block starts its content at 4 + 1 + 4 + 12 = 21. The hairline fills y 4 to 5,
        // which leaves 16 free below it.
        m_column->setContentsMargins(0, first ? 0 : kDividedTop, 0, 0);
        m_divided = !first;
        // The block is kept by id, but other fields of the app can change. The tag is built from
        // the app, so it is replaced and put back at index 0, left of the scan text. This comes
        // before setVisible below, so the new tag gets its visibility too.
        if (input.app != m_app) {
            m_app = input.app;
            retireWidget(std::exchange(m_tag, new AppNameTag(appIdentity(m_app), 18, this)));
            m_about->insertWidget(0, m_tag);
        }
        m_tag->setVisible(severalApps);
        m_scanned->setText(input.scan ? scanHeaderText(*input.scan) : QString());
        m_scanned->setVisible(input.scan.has_value());
        m_next->setText(input.nextScanAt ? QStringLiteral("Next scan ") + dayText(input.nextScanAt) : QString());
        m_next->setVisible(input.nextScanAt.has_value());
        m_button->setText(scanTitle(input.scan.has_value()));
        m_button->setToolTip(scanToolTip(input.nextScanAt));
        // A competitor's button stays disabled whatever else is going on. A next-scan day changes
        // the label and the tooltip but does not disable the button.
        m_button->setEnabled(!busy && !m_app.isCompetitor);
        // Item 1 is the right-hand pair, added second. Its width is read only after the texts and
        // visibilities above are set, because they decide it.
        m_header->setBesideFrom(m_header->itemAt(1)->widget()->sizeHint().width());

        if (input.scan) {
            // Table and placeholder are made when first needed and then kept. Later inputs only
            // switch which of the two is visible, so a block that goes from no scan to a scan
            // hides its placeholder instead of deleting it.
            if (!m_table) {
                m_table = new StatTable(QStringLiteral("Country"), this);
                m_column->addWidget(m_table);
            }
            m_table->setInput({ scanTableRows(m_app, *input.scan), false });
        }
        if (!input.scan && !m_placeholder) {
            m_placeholder = new NoScanPlaceholder(this);
            m_column->addWidget(m_placeholder);
        }
        if (m_table)
            m_table->setVisible(input.scan.has_value());
        if (m_placeholder)
            m_placeholder->setVisible(!input.scan);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_divided)
            return;
        QPainter painter(this);
        painter.fillRect(QRectF(0, 4, width(), 1), RDColor::border.color());
    }

private:
    // The gap a hairline takes between two blocks: 4 above the line, 4 below it and the panel's
    // spacing of 12 once more after it.
    static constexpr int kDividedTop = 4 + 1 + 4 + 12;

    // What the tag shows and the button sends; setInput keeps it in step with the input.
    TrackedApp m_app;
    QVBoxLayout *m_column;
    LeadBlockLayout *m_header;
    QHBoxLayout *m_about;
    AppNameTag *m_tag;
    TextLabel *m_scanned;
    TextLabel *m_next;
    QPushButton *m_button;
    StatTable *m_table = nullptr;
    NoScanPlaceholder *m_placeholder = nullptr;
    bool m_divided = false;
};

} // namespace

// These two public functions and the blocks' own buttons share the same helpers, so the wording
// stays the same in both places.
QString scanButtonTitle(const CountriesPayload &payload)
{
    return scanTitle(payload.scan.has_value());
}

QString scanButtonToolTip(const CountriesPayload &payload)
{
    return scanToolTip(payload.nextScanAt);
}

NoScanPlaceholder::NoScanPlaceholder(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 14, 12, 14);
    row->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(symbolIcon(QStringLiteral("globe"), 20, RDColor::muted.color()).pixmap(20, 20));
    row->addWidget(icon);
    auto *sentence = new TextLabel(QStringLiteral("No scan yet. About 120 App Store searches, a few minutes."), uiFont(13), RDColor::secondary, this);
    sentence->setLines(TextLabel::Lines::wrap);
    // The stretch gives the sentence the width the icon leaves, and it wraps within that.
    row->addWidget(sentence, 1);
}

void NoScanPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintDashedOutline(painter, QRectF(rect()), 10);
}

// An app without an entry in `all` gets no block. An app with an entry but no scan does get one,
// showing the placeholder.
ScanPanel::Input ScanPanel::inputOf(const QList<TrackedApp> &shown, bool severalApps, const CountriesByApp &all, bool busy)
{
    Input input;
    input.severalApps = severalApps;
    input.busy = busy;
    for (const TrackedApp &app : shown) {
        const auto found = all.constFind(app.id);
        if (found != all.constEnd())
            input.apps.append({ app, found->scan, found->nextScanAt });
    }
    return input;
}

ScanPanel::ScanPanel(QWidget *parent)
    : Card(16, 16, parent)
{
    QVBoxLayout *column = contentLayout();
    column->setSpacing(12);
    auto *header = new RDCardHeader(std::nullopt, QStringLiteral("Where else could you rank?"), std::nullopt, nullptr, this);
    header->setToolTip(QStringLiteral("A one-time check of your 10 best searches in 12 countries where English searches are common, so "
                                      "you can see which are worth tracking daily. A scan can run once a week. Your home country on the "
                                      "same searches is the baseline."));
    column->addWidget(header);
    m_blocks.setPlacer(boxPlacer(column, 1));
}

void ScanPanel::setInput(const Input &input)
{
    // m_input is empty until the first call, so the first input is applied even when it equals a
    // default Input.
    if (input == m_input)
        return;
    m_input = input;
    QStringList keys;
    for (const App &app : input.apps) {
        // An id names one block, so a repeated app is skipped and its first entry counts. As
        // `keys` holds only blocks already fed, it is empty exactly for the first block, the one
        // without a hairline.
        if (keys.contains(app.app.id))
            continue;
        // The cast holds because the factory here is the only one that fills m_blocks, and it
        // makes ScanBlocks.
        auto *block = static_cast<ScanBlock *>(m_blocks.ensure(app.app.id, [&] { return new ScanBlock(app.app, this); }));
        block->setInput(app, input.severalApps, input.busy, keys.isEmpty());
        keys.append(app.app.id);
    }
    m_blocks.reconcile(keys);
    // Qt leaves a child hidden when it is created under a parent that is already visible, so
    // blocks made by this call must be shown explicitly.
    for (QWidget *block : m_blocks.widgets())
        block->show();
}

} // namespace velmora::keywords
