#pragma once

#include <QWidget>

class QPushButton;

namespace velmora {

// One line above a page that stayed on screen when bringing it up to date failed: "Couldn't update."
// and "Try again". The page's own error state is for when nothing could be shown at all.
class UpdateFailedRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateFailedRow)

public:
    explicit UpdateFailedRow(QWidget *parent = nullptr);

    QString text() const;
    QPushButton *retryButton() const { return m_retry; }

signals:
    void retryRequested();

private:
    QPushButton *m_retry;
};

} // namespace velmora
