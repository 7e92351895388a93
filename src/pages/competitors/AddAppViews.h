#pragma once

#include "checks/AppStoreHit.h"

#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QVBoxLayout;

namespace velmora {
class AppStoreIcon;
class TextLabel;
}

namespace velmora::competitors {

// The sheet's own subtle fill (the clear button, the picker's search row, the capsules).
QColor subtleFill();

// The search field: a link or magnifying-glass symbol, the line edit and a clear button, in a box
// that shows the focus.
class SearchField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchField)

public:
    explicit SearchField(QWidget *parent = nullptr);
    QLineEdit *edit() const { return m_edit; }
    void setLinkSymbol(bool link);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    QWidget *m_symbol;
    QWidget *m_clear;
    bool m_link = false;
};

// A capsule chip in the secondary colour on the subtle fill.
class CapsuleChip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CapsuleChip)

public:
    explicit CapsuleChip(const QString &text, QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// One result row: icon, name, detail line and "Added" or the category. Click picks, double click adds.
// Made once per result and fed as the search, the pick and the added apps change.
class ResultRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultRow)

public:
    struct Input
    {
        AppStoreHit hit;
        QString detail;
        bool added = false;
        bool selected = false;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit ResultRow(QWidget *parent = nullptr);
    void setInput(const Input &input);
    qint64 id() const { return m_input ? m_input->hit.id : 0; }
    bool isAdded() const { return m_input && m_input->added; }
    bool isSelected() const { return m_input && m_input->selected && !m_input->added; }

signals:
    void picked(qint64 id);
    void pickedAndAdded(qint64 id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    std::optional<Input> m_input;
    AppStoreIcon *m_icon;
    TextLabel *m_name;
    TextLabel *m_detail;
    QWidget *m_addedLabel;
    CapsuleChip *m_category;
    QGraphicsOpacityEffect *m_dim;
};

// The preview card of a linked app with its chips, and up to four screenshots.
QWidget *linkPreviewView(const AppStoreHit &hit, bool added, QWidget *parent);

// The "Added" label in the good colour.
QWidget *addedLabel(QWidget *parent);
// A new CapsuleChip.
QWidget *capsuleChip(const QString &text, QWidget *parent);

} // namespace velmora::competitors
