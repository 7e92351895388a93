#pragma once

#include "checks/Storefront.h"

#include <QFrame>
#include <QToolButton>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace velmora::competitors {

// The sheet's country button: the storefront's flag, its name on one line and a chevron in a page-coloured
// box, whose border turns to the accent while its picker is open.
class CountryButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CountryButton)

public:
    explicit CountryButton(QWidget *parent = nullptr);
    // Shows the storefront; its name is also what assistive tools read.
    void setStorefront(const Storefront &storefront);
    bool isPickerOpen() const { return m_pickerOpen; }
    void setPickerOpen(bool open);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_flag;
    bool m_pickerOpen = false;
};

// The storefront picker: its own search row, a Recent and an All section in a list that grows with
// its rows up to a cap. Return in the search row picks the first row shown and goes no further.
class CountryPicker final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CountryPicker)

public:
    static constexpr int kListMaxHeight = 250;
    static constexpr int kPanelWidth = 250;

    explicit CountryPicker(QWidget *parent = nullptr);
    // Fills the lists for the recent codes and the current country; the search text starts empty.
    void open(const QStringList &recent, const QString &country);
    QLineEdit *search() const { return m_search; }
    QScrollArea *list() const { return m_list; }
    const StorefrontChoices &choices() const { return m_choices; }
    // The panel inside the widget, which leaves room around it for the panel's shadow.
    QRectF panelRect() const;

signals:
    void picked(const QString &code);
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickFirst();
    void renderRows();

    QLineEdit *m_search;
    QScrollArea *m_list;
    QVBoxLayout *m_rows;
    QStringList m_recent;
    QString m_country;
    StorefrontChoices m_choices;
};

} // namespace velmora::competitors
