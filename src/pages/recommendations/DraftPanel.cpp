/*
 * Takes a listing draft from request to display. The constructor adopts a saved draft if there is
 * one, builds the lasting widgets once and ends in refresh. A click goes to startDraft, which
 * marks the panel pending and hands the request to the ActionRunner; the answer comes back to
 * finished, which stores a draft or a problem. Both then call refresh, which turns m_draft,
 * m_current, m_problem and m_pending into shown and hidden widgets, so a change to these members
 * needs a refresh after it.
 */
#include "pages/recommendations/DraftPanel.h"

#include "design/BareBoxes.h"
#include "design/Buttons.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/InsightCard.h"
#include "design/InsightKind.h"
#include "design/KeyedColumn.h"
#include "design/PlainText.h"
#include "design/ProgressSpinner.h"
#include "design/TextLabel.h"
#include "pages/recommendations/CopyLine.h"
#include "pages/recommendations/ListingWording.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/SmallViews.h"
#include "store/ActionRunner.h"
#include "store/StoreError.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::recommendations {

namespace {

const QString kDraftAction = QStringLiteral("draftMetadata");

TextLabel *draftText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent)
{
    return listingText(text, size, weight, colour, parent, true);
}

QWidget *draftFieldRow(const QString &title, const QString &text, qint64 limit, const std::optional<CheckedDraft::Why> &why,
                       QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *column = bareColumn(row, 4);
    column->addWidget(draftText(title, 12, QFont::DemiBold, RDColor::secondary, row));
    column->addWidget(new CopyLine(text, limit, true, row));
    // The reasons line is left out when it would be empty, since an entry may exist with neither
    // text nor searches.
    if (why && (!why->text.isEmpty() || !why->searches.isEmpty())) {
        auto *flowHolder = new QWidget(row);
        auto *flow = new FlowLayout(4, flowHolder);
        for (const QString &search : why->searches)
            flow->addWidget(new SearchChip(search, std::nullopt, std::nullopt, flowHolder));
        if (!why->text.isEmpty())
            flow->addWidget(draftText(why->text, 12, QFont::Normal, RDColor::secondary, flowHolder));
        column->addWidget(flowHolder);
    }
    return row;
}

std::optional<CheckedDraft::Why> draftWhy(const CheckedDraft &draft, const QString &key)
{
    const auto it = draft.why.constFind(key);
    if (it == draft.why.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace

DraftPanel::DraftPanel(MainStore *store, const QString &appId, const QString &angleKey, const std::optional<SavedDraft> &saved,
                       QWidget *parent)
    : QWidget(parent), m_appId(appId), m_angleKey(angleKey), m_actions(new ActionRunner(store, this))
{
    setObjectName(QStringLiteral("draftPanel"));
    // Without a saved draft m_current keeps its default of true, which has no effect until m_draft
    // is set, as state() looks at m_draft first.
    if (saved) {
        m_draft = saved->draft;
        m_current = saved->current;
    }
    m_column = bareColumn(this, 10);
    m_column->setContentsMargins(16, 16, 16, 16);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new InsightLabel(InsightKind::doThis, QStringLiteral("Do this next"), this), 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_column->addLayout(header);
    header->addWidget(makeHeaderRight(), 0, Qt::AlignVCenter);
    m_column->addWidget(makeBody());
    // refresh touches widgets made by both makeHeaderRight and makeBody, so it can run only after
    // them.
    refresh();
}

DraftPanel::State DraftPanel::state() const
{
    // The order matters: a redraft in progress counts as Writing although an older draft is still
    // held.
    if (m_pending)
        return State::Writing;
    if (!m_draft)
        return State::NeverDrafted;
    return m_current ? State::Done : State::Outdated;
}

void DraftPanel::startDraft()
{
    if (m_pending)
        return;
    m_problem.reset();
    ActionRequest request;
    request.action = kDraftAction;
    request.appId = m_appId;
    request.args.insert(QStringLiteral("key"), JSONValue(m_angleKey));
    // The draft lives in this panel only: no cached view turns stale and nothing reloads.
    request.after = AfterAction::markStale({});
    // Set before run, so that if an answer came inside that call, the reset in finished would not
    // be overwritten.
    m_pending = true;
    if (!m_actions->run(request, [this](const ActionAnswer &answer) { finished(answer); })) {
        // When run refuses the request, the flag is taken back here; left set, the panel would
        // stay in Writing and startDraft would return at its first check from then on.
        m_pending = false;
        m_problem = userMessage(VelmoraError::badResponse());
    }
    refresh();
}

// Checks from the outside in: a failed call, then data that can't be decoded, then an outcome the
// service itself reports as failed. Only success writes to draft, which may be null when the
// caller wants just the sentence.
std::optional<QString> DraftPanel::problemOf(const ActionAnswer &answer, std::optional<CheckedDraft> *draft)
{
    if (answer.error)
        return actionErrorMessage(*answer.error);
    auto outcome = decodeJson<DraftOutcome>(answer.data);
    if (!outcome)
        return userMessage(outcome.error());
    if (outcome->succeeded()) {
        if (draft)
            *draft = outcome->draft;
        return std::nullopt;
    }
    return outcome->message.value_or(QStringLiteral("The draft didn't work. Try again."));
}

void DraftPanel::finished(const ActionAnswer &answer)
{
    std::optional<CheckedDraft> draft;
    m_problem = problemOf(answer, &draft);
    // A failed redraft leaves the previous draft and its m_current as they were, so an outdated
    // draft stays on show with the problem above it, and Redraft is offered again.
    if (draft) {
        m_draft = std::move(draft);
        m_current = true;
    }
    m_pending = false;
    refresh();
}

QWidget *DraftPanel::makeHeaderRight()
{
    auto *right = new QWidget(this);
    auto *row = bareRow(right, 6);
    m_writing = new QWidget(right);
    auto *writing = bareRow(m_writing, 6);
    writing->addWidget(new ProgressSpinner(m_writing), 0, Qt::AlignVCenter);
    writing->addWidget(draftText(QStringLiteral("Writing the draft\u2026"), 12, QFont::Normal, RDColor::secondary, m_writing), 0,
                       Qt::AlignVCenter);
    row->addWidget(m_writing);
    // The buttons only hide while a draft is written, so a click never deletes the button it came from.
    m_writeButton = new DoThisButton(QStringLiteral("Write with AI"), right);
    connect(m_writeButton, &DoThisButton::clicked, this, &DraftPanel::startDraft);
    row->addWidget(m_writeButton);
    m_redraftButton = new QPushButton(QStringLiteral("Redraft"), right);
    connect(m_redraftButton, &QPushButton::clicked, this, &DraftPanel::startDraft);
    row->addWidget(m_redraftButton);
    return right;
}

QWidget *DraftPanel::makeBody()
{
    m_body = new QWidget(this);
    m_bodyColumn = bareColumn(m_body, 10);
    m_intro = draftText(QStringLiteral("Turn this angle into a listing ready to paste"), 15, QFont::DemiBold, RDColor::ink, m_body);
    m_intro->setToolTip(plainToolTip(QStringLiteral(
        "An App Name, Subtitle and Keywords field you can paste into App Store Connect, checked for length, rival names "
        "and repeated words.")));
    m_intro->setObjectName(QStringLiteral("draftIntro"));
    m_bodyColumn->addWidget(m_intro);
    m_problemLabel = draftText(QString(), 12.5, QFont::Normal, RDColor::secondary, m_body);
    m_problemLabel->setObjectName(QStringLiteral("draftProblem"));
    m_bodyColumn->addWidget(m_problemLabel);
    m_outdated = draftText(QStringLiteral("Ranks or your listing changed since this draft. Redraft to use the latest numbers."), 12,
                           QFont::Normal, dynamicColor(0xFF9500, 0xFF9F0A), m_body);
    m_outdated->setObjectName(QStringLiteral("draftOutdated"));
    m_bodyColumn->addWidget(m_outdated);
    return m_body;
}

QWidget *DraftPanel::headerButton() const
{
    // isVisibleTo looks no further up than the panel, so the answer holds even while the panel
    // itself isn't on screen.
    if (m_writeButton->isVisibleTo(this))
        return m_writeButton;
    if (m_redraftButton->isVisibleTo(this))
        return m_redraftButton;
    return nullptr;
}

QWidget *DraftPanel::fieldRows(const CheckedDraft &draft, QWidget *parent)
{
    auto *rows = new QWidget(parent);
    auto *column = bareColumn(rows, 12);
    column->addWidget(draftFieldRow(QStringLiteral("App Name"), draft.name, 30, draftWhy(draft, QStringLiteral("name")), rows));
    column->addWidget(draftFieldRow(QStringLiteral("Subtitle"), draft.subtitle, 30, draftWhy(draft, QStringLiteral("subtitle")), rows));
    column->addWidget(
        draftFieldRow(QStringLiteral("Keywords field"), draft.keywords, 100, draftWhy(draft, QStringLiteral("keywords")), rows));
    if (!draft.trimmed.isEmpty()) {
        auto *trims = new QVBoxLayout;
        trims->setSpacing(2);
        trims->addWidget(draftText(QStringLiteral("Fixed by the rules"), 12, QFont::DemiBold, RDColor::secondary, rows));
        for (const CheckedDraft::Trim &trim : draft.trimmed)
            trims->addWidget(draftText(trimLine(trim), 12, QFont::Normal, RDColor::secondary, rows));
        column->addLayout(trims);
    }
    // The effect belongs to rows and goes with them. It starts enabled, so refresh has to switch
    // it off for rows that aren't waiting on a new draft.
    auto *fade = new QGraphicsOpacityEffect(rows);
    fade->setOpacity(0.6);
    rows->setGraphicsEffect(fade);
    return rows;
}

void DraftPanel::refresh()
{
    // At most one of the three header items shows: the spinner while pending, "Write with AI"
    // without a draft, "Redraft" for an outdated one. A current draft shows none of them.
    m_writing->setVisible(m_pending);
    m_writeButton->setVisible(!m_pending && !m_draft);
    m_redraftButton->setVisible(!m_pending && m_draft && !m_current);

    m_intro->setVisible(!m_draft && !m_pending);
    m_problemLabel->setVisible(m_problem.has_value());
    m_problemLabel->setText(m_problem.value_or(QString()));
    m_outdated->setVisible(m_draft && !m_current);
    // The field rows are made again only for another draft; while one is written they fade.
    if (m_draft != m_rowsDraft) {
        retireWidget(m_fieldRows);
        m_fieldRows = m_draft ? fieldRows(*m_draft, m_body) : nullptr;
        if (m_fieldRows)
            m_bodyColumn->addWidget(m_fieldRows);
        // Remembers what the rows were built from. The comparison above goes by value, so a
        // redraft that comes back identical keeps the existing rows and their copy buttons.
        m_rowsDraft = m_draft;
    }
    if (m_fieldRows)
        m_fieldRows->graphicsEffect()->setEnabled(m_pending);
    // isHidden reads each label's own flag. isVisible would also be false whenever the body is
    // hidden, and a hidden body could then not come back for a label alone. While a first draft is
    // written nothing is left to show, so the body disappears.
    m_body->setVisible(!m_intro->isHidden() || !m_problemLabel->isHidden() || !m_outdated->isHidden() || m_fieldRows);
}

void DraftPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(insightBackground(InsightKind::doThis).color());
    const QRectF panel(rect());
    painter.drawRoundedRect(panel, 16, 16);
    painter.setPen(QPen(insightBorder(InsightKind::doThis).color(), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide is centred on its path, so the inset of 0.5 keeps the border inside the widget,
    // and the radius shrinks by the same 0.5 to follow the filled corner.
    painter.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), 15.5, 15.5);
}

} // namespace velmora::recommendations
