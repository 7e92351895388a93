#pragma once

#include "design/KeyedColumn.h"
#include "design/Palette.h"
#include "setup/SettingsModel.h"

#include <QFrame>
#include <QLabel>
#include <QString>
#include <QUrl>

#include <optional>

class QVBoxLayout;
class QHBoxLayout;

namespace velmora {

class AppState;
class MarkerDot;

// A pane's card: an optional title row with a trailing widget, then the content.
class SettingsCard final : public QFrame
{
    Q_OBJECT
public:
    explicit SettingsCard(const QString &title = {}, QWidget *trailing = nullptr, QWidget *parent = nullptr);
    QVBoxLayout *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_content = nullptr;
};

// A coloured dot and a short status text, beside a card's title.
class StatusDot final : public QWidget
{
    Q_OBJECT
public:
    explicit StatusDot(QWidget *parent = nullptr);
    void setStatus(const QString &text, DynamicColor color);

private:
    MarkerDot *m_dot = nullptr;
    QLabel *m_label = nullptr;
};

// One label-and-value row with a rule below it.
QWidget *makeSettingsRow(const QString &label, QWidget *value, QWidget *parent = nullptr);

// A "working" sentence with the kit's small progress indicator before it; takes `sentence` as its child.
QWidget *progressRow(QWidget *sentence, QWidget *parent);

// The red message under a control; takes no space without text.
class ErrorNote final : public QLabel
{
    Q_OBJECT
public:
    explicit ErrorNote(QWidget *parent = nullptr);
    void setMessage(const std::optional<QString> &message);
};

class ChecklistRow;

// What the stored key brings in, following the application state.
class ChecklistView final : public QWidget
{
    Q_OBJECT
public:
    struct Input
    {
        QList<ChecklistItem> items;
        QString footer;
        friend bool operator==(const Input &, const Input &) = default;
    };
    static Input inputOf(const AppState &state);

    explicit ChecklistView(AppState &state, QWidget *parent = nullptr);
    void setInput(const Input &input);

private:
    AppState &m_state;
    std::optional<Input> m_input;
    KeyedColumn<ChecklistRow> m_rows;
    QLabel *m_footer = nullptr;
};


// A label whose text is shown as plain text (outside texts never become markup).
QLabel *plainLabel(const QString &text, QWidget *parent = nullptr, bool wrap = true);
// A label for the guide's own texts, with **bold** words.
QLabel *markdownLabel(const QString &text, QWidget *parent = nullptr);

} // namespace velmora
