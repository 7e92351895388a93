#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace velmora {

// A failed load: a warning sign, the sentence (plain text) and "Try again".
class ErrorState final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ErrorState)

public:
    explicit ErrorState(const QString &message = {}, QWidget *parent = nullptr);

    void setMessage(const QString &message);
    QString message() const;
    QPushButton *retryButton() const { return m_retry; }

signals:
    void retryRequested();

private:
    QLabel *m_message;
    QPushButton *m_retry;
};

} // namespace velmora
