#pragma once

#include "checks/AppStoreHit.h"

#include <QLineEdit>
#include <QWidget>

#include <functional>

class QVBoxLayout;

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

// One result row: icon, name, detail line and "Added" or the category. Click picks, double click adds.
class ResultRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultRow)

public:
    ResultRow(const AppStoreHit &hit, const QString &detail, bool added, bool selected, QWidget *parent = nullptr);
    qint64 id() const { return m_id; }
    bool isAdded() const { return m_added; }
    bool isSelected() const { return m_selected; }

signals:
    void picked(qint64 id);
    void pickedAndAdded(qint64 id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    qint64 m_id;
    bool m_added;
    bool m_selected;
};

// The preview card of a linked app with its chips, and up to four screenshots.
QWidget *linkPreviewView(const AppStoreHit &hit, bool added, QWidget *parent);

// The "Added" label in the good colour.
QWidget *addedLabel(QWidget *parent);
// A capsule chip in the secondary colour on the subtle fill.
QWidget *capsuleChip(const QString &text, QWidget *parent);

} // namespace velmora::competitors
