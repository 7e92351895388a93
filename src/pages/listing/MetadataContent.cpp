#include "pages/listing/MetadataContent.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/Tiles.h"
#include "pages/listing/FieldCard.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora::listing {

namespace {

QWidget *auditTileRow(const QList<TrackedApp> &apps, const AuditMap &all, QWidget *parent)
{
    const VerdictCounts counts = auditSummary::wordCounts(apps, all);
    const KeywordsChars chars = auditSummary::keywordsChars(apps, all);
    auto *row = new TileRow(parent);
    row->setObjectName(QStringLiteral("wordsTiles"));
    auto tile = [&](const QString &symbol, const QString &label, const QString &value, std::optional<ChangeResult> note) {
        row->addTile(new RDTile(symbol, label, value, note, RDColor::accent, RDColor::accentSoft, row));
    };
    tile(QStringLiteral("checkmark"), QStringLiteral("Earning"), groupedIntegerText(counts.earning),
         ChangeResult{QStringLiteral("Best search in the top 30"), std::nullopt});
    tile(QStringLiteral("moon.zzz"), QStringLiteral("Idle"), groupedIntegerText(counts.notPullingWeight),
         counts.notPullingWeight == 0 ? ChangeResult{QStringLiteral("None"), true}
                                      : ChangeResult{QStringLiteral("Room to reuse"), false});
    tile(QStringLiteral("repeat"), QStringLiteral("Repeats"), groupedIntegerText(counts.repeats),
         counts.repeats == 0 ? ChangeResult{QStringLiteral("None"), true} : ChangeResult{QStringLiteral("Free characters"), false});
    tile(QStringLiteral("character.cursor.ibeam"), QStringLiteral("Keywords"), auditSummary::keywordsTileValue(chars),
         auditSummary::keywordsTileNote(chars));
    row->finish(4);
    return row;
}

const TrackedApp *appWithId(const QList<TrackedApp> &apps, const QString &id)
{
    for (const TrackedApp &app : apps) {
        if (app.id == id)
            return &app;
    }
    return nullptr;
}

} // namespace

MetadataContent::MetadataContent(MainStore *store, QWidget *parent)
    : QWidget(parent), m_store(store), m_column(bareColumn(this, 16))
{
    setObjectName(QStringLiteral("metadataContent"));
}

void MetadataContent::setPayloads(const QList<TrackedApp> &apps, const AuditMap &all, const std::optional<QString> &filter)
{
    m_apps = apps;
    m_all = all;
    m_filter = filter;
    rebuild();
}

void MetadataContent::setFilter(const std::optional<QString> &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    if (!m_apps.isEmpty())
        rebuild();
}

void MetadataContent::rebuild()
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const bool several = m_apps.size() >= 2;
    const VerdictCounts counts = auditSummary::wordCounts(m_apps, m_all);
    auto *headline = new OverviewHeadline(QStringLiteral("Words"), QStringLiteral("Five-day median rank"),
                                          auditSummary::headlineMetric(counts),
                                          auditSummary::headlineSentence(m_apps.size()),
                                          auditSummary::headlineDelta(counts), nullptr, this);
    headline->setObjectName(QStringLiteral("wordsHeadline"));
    m_column->addWidget(headline);
    m_column->addWidget(auditTileRow(m_apps, m_all, this));

    const QList<TrackedApp> visible = filteredApps(m_apps, m_filter);
    const QList<AuditInsight> cards = auditSummary::insights(visible, m_all);
    if (!cards.isEmpty()) {
        auto *insights = new QWidget(this);
        insights->setObjectName(QStringLiteral("wordsInsights"));
        QHBoxLayout *row = makeInsightRow();
        insights->setLayout(row);
        insights->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        for (const AuditInsight &insight : cards) {
            auto *card = new InsightCard(insight.kind, insight.label, insight.headline, insight.detail, insights);
            const TrackedApp *app = appWithId(m_apps, insight.appId);
            if (several && app)
                card->contentLayout()->addWidget(new AppNameTag(appIdentity(*app), 16, card));
            row->addWidget(card, 1);
        }
        m_column->addWidget(insights);
    }

    auto *header = new QWidget(this);
    auto *headerRow = bareRow(header, 10);
    auto *title = new RDSectionTitle(QStringLiteral("Listing"), std::nullopt, header);
    title->setToolTip(QStringLiteral(
        "Each word of your live title, subtitle and keywords field, with the best tracked search it serves (five-day "
        "median rank). Apple combines the three fields and weighs the title most, so a word only needs to be in one of "
        "them: a repeat in a lighter field is free room for a new word. Searches in other languages don't count for an "
        "English listing."));
    headerRow->addWidget(title);
    if (several) {
        std::vector<AppIdentity> identities;
        for (const TrackedApp &app : m_apps)
            identities.push_back(appIdentity(app));
        auto *chips = new AppFilterChips(identities, m_filter, header);
        chips->setObjectName(QStringLiteral("wordsFilter"));
        connect(chips, &AppFilterChips::pickedChanged, this, [this](const std::optional<QString> &picked) {
            m_filter = picked;
            if (m_filterChanged)
                m_filterChanged(picked);
            // The chips that sent this are among the widgets rebuilt.
            QTimer::singleShot(0, this, [this] { rebuild(); });
        });
        headerRow->addWidget(chips, 1);
    } else {
        headerRow->addStretch(1);
    }
    m_column->addWidget(header);

    for (const TrackedApp &app : visible) {
        const auto payload = m_all.constFind(app.id);
        if (payload == m_all.cend())
            continue;
        auto *block = new QWidget(this);
        block->setObjectName(QStringLiteral("wordsBlock-") + app.id);
        auto *blockColumn = bareColumn(block, 12);
        if (several)
            blockColumn->addWidget(new AppBlockHeader(appIdentity(app), block));
        auto *grid = new QWidget(block);
        auto *gridLayout = new AdaptiveGridLayout(380, 12, 12, grid);
        for (const QLatin1StringView name : {fieldName::title, fieldName::subtitle}) {
            if (const AuditPayload::Source *source = payload->sourceNamed(QString(name)))
                gridLayout->addWidget(new FieldCard(app, *source, *payload, m_store, grid));
        }
        blockColumn->addWidget(grid);
        if (const AuditPayload::Source *source = payload->sourceNamed(QString(fieldName::keywords)))
            blockColumn->addWidget(new FieldCard(app, *source, *payload, m_store, block));
        m_column->addWidget(block);
    }
    m_column->addStretch(1);
}

} // namespace velmora::listing
