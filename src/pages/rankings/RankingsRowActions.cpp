/*
 * Carries out row actions for the table's hooks. Starring and removing both go through
 * runRowAction, which sends the request and turns a failure into m_rowError for the next render to
 * hand to the table. A search is identified by its keyword id together with its app id.
 * pendingSearchChanged runs on the store's signal and again after a render that brought new data.
 */
#include "pages/rankings/RankingsSection.h"

#include "design/FocusRing.h"
#include "design/Popups.h"
#include "store/ActionRunner.h"
#include "store/MainStore.h"
#include "store/StoreError.h"

#include <QMessageBox>
#include <QPushButton>

// What a row of the Rankings table does: open its deep dive, star it, remove it after asking, and open
// the search another page asked for once its row has arrived.
namespace velmora::rankings {

QString RankingsSection::rowAppId(const RankingsData::Row &row) const
{
    return row.appId.value_or(shownApp().id);
}

void RankingsSection::openRow(const RankingsData::Row &row)
{
    if (context().openKeyword)
        context().openKeyword(rowAppId(row), row.keywordId, row.term);
}

void RankingsSection::toggleStar(const RankingsData::Row &row)
{
    runRowAction(QStringLiteral("starKeyword"), rowAppId(row), row.keywordId, !row.isStarred());
}

void RankingsSection::askRemove(const RankingsData::Row &row)
{
    auto *box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("removeSearchDialog"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Plain text keeps a search term that contains markup from being rendered as rich text.
    box->setTextFormat(Qt::PlainText);
    box->setText(QStringLiteral("Stop tracking \u201C") + row.term + QStringLiteral("\u201D?"));
    setConfirmationDetail(*box, QStringLiteral("Its rank history is deleted with it."));
    QPushButton *removeButton = box->addButton(QStringLiteral("Remove search"), QMessageBox::DestructiveRole);
    box->addButton(QMessageBox::Cancel);
    FocusRingOverlay::dialogButtonsWhileFocused(box);
    // The row is captured by copy, as open() returns at once and the caller's reference may be
    // gone by the time of the click.
    connect(removeButton, &QPushButton::clicked, this, [this, row] { remove(row); });
    box->open();
}

void RankingsSection::remove(const RankingsData::Row &row)
{
    runRowAction(QStringLiteral("removeKeyword"), rowAppId(row), row.keywordId, std::nullopt);
}

void RankingsSection::runRowAction(const QString &action, const QString &appId, const QString &keywordId, std::optional<bool> on)
{
    // An earlier error is dropped as soon as a new action starts; the render is only needed if one
    // was showing.
    if (m_rowError) {
        m_rowError.reset();
        requestRender();
    }
    ActionRequest request;
    request.action = action;
    request.appId = appId;
    request.args.insert(QStringLiteral("keywordId"), JSONValue(keywordId));
    if (on)
        request.args.insert(QStringLiteral("on"), JSONValue(*on));
    m_runner->run(request, [this](const ActionAnswer &answer) {
        if (answer)
            return;
        m_rowError = actionErrorMessage(*answer.error);
        requestRender();
    });
}

void RankingsSection::pendingSearchChanged()
{
    MainStore *store = context().store;
    // The request stays pending until rows are present, and also when no row matches, so later
    // data can still fulfil it.
    if (!store || !store->pendingSearch() || !m_shownData)
        return;
    const PendingSearch pending = *store->pendingSearch();
    for (const RankingsData::Row &row : m_shownData->rows) {
        if (row.keywordId == pending.keywordId && rowAppId(row) == pending.appId) {
            // Cleared before opening, so a re-entry through the store's signal finds nothing
            // pending and the row opens once.
            store->setPendingSearch(std::nullopt);
            openRow(row);
            return;
        }
    }
}

} // namespace velmora::rankings
