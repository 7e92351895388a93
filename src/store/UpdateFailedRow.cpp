/*
 * Builds a one-line row from a muted sentence and a flat, link-coloured button, and passes the
 * button's click on as retryRequested; the retry itself is left to whoever connects to that
 * signal.
 */
#include "store/UpdateFailedRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace velmora {

UpdateFailedRow::UpdateFailedRow(QWidget *parent)
    : QWidget(parent)
    , m_retry(new QPushButton(tr("Try again"), this))
{
    auto *sentence = new QLabel(tr("Couldn't update."), this);
    // text() finds the label by this name and uses the result unchecked, so both places must
    // change together.
    sentence->setObjectName(QStringLiteral("sentence"));
    sentence->setForegroundRole(QPalette::PlaceholderText);
    m_retry->setFlat(true);
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setForegroundRole(QPalette::Link);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 6);
    row->setSpacing(6);
    row->addWidget(sentence);
    row->addWidget(m_retry);
    row->addStretch();

    connect(m_retry, &QPushButton::clicked, this, &UpdateFailedRow::retryRequested);
}

QString UpdateFailedRow::text() const
{
    return findChild<QLabel *>(QStringLiteral("sentence"))->text() + QLatin1Char(' ') + m_retry->text();
}

} // namespace velmora
