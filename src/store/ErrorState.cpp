/*
 * Builds a column of icon, wrapped message and retry button, and passes the button's click on as
 * retryRequested. It starts no reload itself: that is up to whoever connects to the signal. The
 * label holds the only copy of the message, which setMessage writes and message reads back.
 */
#include "store/ErrorState.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace velmora {

ErrorState::ErrorState(const QString &message, QWidget *parent)
    : QWidget(parent)
    , m_message(new QLabel(this))
    , m_retry(new QPushButton(tr("Try again"), this))
{
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(28, 28));
    icon->setAlignment(Qt::AlignCenter);

    // The sentence may carry the service's own text: never rich text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setForegroundRole(QPalette::PlaceholderText);
    m_message->setText(message);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    // This stretch and the equal one at the end keep the group vertically centred when the widget
    // is taller than its content.
    layout->addStretch();
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(m_message);
    layout->addWidget(m_retry, 0, Qt::AlignHCenter);
    layout->addStretch();
    setMinimumHeight(320);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);

    connect(m_retry, &QPushButton::clicked, this, &ErrorState::retryRequested);
}

void ErrorState::setMessage(const QString &message)
{
    // The plain-text format set in the constructor still applies to the new text.
    m_message->setText(message);
}

QString ErrorState::message() const
{
    return m_message->text();
}

} // namespace velmora
