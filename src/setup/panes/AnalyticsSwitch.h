#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;

namespace velmora {

class AppState;
class ErrorNote;
class KeyFilePicker;

// Hands an Admin key over for the one step that switches on Apple's analytics reports. The key is
// never stored: the form forgets the ID, the file and its text after every attempt.
class AnalyticsSwitch final : public QWidget
{
    Q_OBJECT
public:
    AnalyticsSwitch(AppState &state, KeyFilePicker *picker, QWidget *parent = nullptr);

    QString keyId() const;
    const std::optional<QString> &fileName() const { return m_fileName; }
    bool hasKeyText() const { return m_privateKey.has_value(); }
    bool busy() const { return m_busy; }
    const std::optional<QString> &error() const { return m_error; }

    void chooseFile();
    void switchOn();

private:
    void refresh();

    QPointer<AppState> m_state;
    KeyFilePicker *m_picker;
    std::optional<QString> m_privateKey;
    std::optional<QString> m_fileName;
    bool m_busy = false;
    std::optional<QString> m_error;

    QLineEdit *m_keyId = nullptr;
    QPushButton *m_file = nullptr;
    QPushButton *m_switch = nullptr;
    ErrorNote *m_note = nullptr;
};

} // namespace velmora
