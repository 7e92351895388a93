#pragma once

#include <QWidget>

class QLineEdit;

namespace velmora {
class ActionRunner;
class MainStore;
}

namespace velmora::rankings {

// A compact field that starts tracking the typed search for one app on Return. Blank text sends
// nothing; a failure keeps the text and shows the service's sentence in the tooltip and a red border.
class AddSearchField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddSearchField)

public:
    AddSearchField(MainStore *store, const QString &appId, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    bool busy() const { return m_busy; }
    const std::optional<QString> &error() const { return m_error; }
    void submit();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setBusy(bool busy);
    void setError(const std::optional<QString> &error);

    QString m_appId;
    ActionRunner *m_runner;
    QLineEdit *m_edit;
    bool m_busy = false;
    std::optional<QString> m_error;
};

} // namespace velmora::rankings
