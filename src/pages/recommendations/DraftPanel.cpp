#include "pages/recommendations/DraftPanel.h"

#include "design/BareBoxes.h"
#include "design/Buttons.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/InsightCard.h"
#include "design/InsightKind.h"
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
    m_headerRight = new QWidget(this);
    bareRow(m_headerRight, 6);
    header->addWidget(m_headerRight, 0, Qt::AlignVCenter);
    refresh();
}

DraftPanel::State DraftPanel::state() const
{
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
    m_pending = true;
    if (!m_actions->run(request, [this](const ActionAnswer &answer) { finished(answer); })) {
        m_pending = false;
        m_problem = userMessage(VelmoraError::badResponse());
    }
    refresh();
}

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
    if (draft) {
        m_draft = std::move(draft);
        m_current = true;
    }
    m_pending = false;
    refresh();
}

QWidget *DraftPanel::headerRight()
{
    auto *right = new QWidget(this);
    auto *row = bareRow(right, 6);
    m_headerButton = nullptr;
    if (m_pending) {
        row->addWidget(new ProgressSpinner(right), 0, Qt::AlignVCenter);
        row->addWidget(draftText(QStringLiteral("Writing the draft\u2026"), 12, QFont::Normal, RDColor::secondary, right), 0,
                       Qt::AlignVCenter);
    } else if (!m_draft) {
        auto *button = new DoThisButton(QStringLiteral("Write with AI"), right);
        connect(button, &DoThisButton::clicked, this, &DraftPanel::startDraft);
        m_headerButton = button;
        row->addWidget(button);
    } else if (!m_current) {
        auto *button = new QPushButton(QStringLiteral("Redraft"), right);
        connect(button, &QPushButton::clicked, this, &DraftPanel::startDraft);
        m_headerButton = button;
        row->addWidget(button);
    }
    return right;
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
    if (m_pending) {
        auto *fade = new QGraphicsOpacityEffect(rows);
        fade->setOpacity(0.6);
        rows->setGraphicsEffect(fade);
    }
    return rows;
}

void DraftPanel::refresh()
{
    // The header's right side and the body follow the state; the panel itself stays.
    QWidget *right = headerRight();
    if (m_headerRight) {
        auto *header = qobject_cast<QHBoxLayout *>(m_column->itemAt(0)->layout());
        header->replaceWidget(m_headerRight, right);
        delete m_headerRight;
    }
    m_headerRight = right;
    right->show();

    auto *body = new QWidget(this);
    auto *column = bareColumn(body, 10);
    if (!m_draft && !m_pending) {
        auto *intro = draftText(QStringLiteral("Turn this angle into a listing ready to paste"), 15, QFont::DemiBold, RDColor::ink, body);
        intro->setToolTip(plainToolTip(QStringLiteral(
            "An App Name, Subtitle and Keywords field you can paste into App Store Connect, checked for length, rival names "
            "and repeated words.")));
        intro->setObjectName(QStringLiteral("draftIntro"));
        column->addWidget(intro);
    }
    if (m_problem) {
        auto *problem = draftText(*m_problem, 12.5, QFont::Normal, RDColor::secondary, body);
        problem->setObjectName(QStringLiteral("draftProblem"));
        column->addWidget(problem);
    }
    if (m_draft && !m_current) {
        auto *notice = draftText(QStringLiteral("Ranks or your listing changed since this draft. Redraft to use the latest numbers."),
                                 12, QFont::Normal, dynamicColor(0xFF9500, 0xFF9F0A), body);
        notice->setObjectName(QStringLiteral("draftOutdated"));
        column->addWidget(notice);
    }
    if (m_draft)
        column->addWidget(fieldRows(*m_draft, body));
    if (m_body) {
        m_column->replaceWidget(m_body, body);
        delete m_body;
    } else {
        m_column->addWidget(body);
    }
    m_body = body;
    body->setVisible(column->count() > 0);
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
    painter.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), 15.5, 15.5);
}

} // namespace velmora::recommendations
