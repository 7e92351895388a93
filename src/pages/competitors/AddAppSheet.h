#pragma once

#include "design/KeyedColumn.h"
#include "pages/competitors/AddAppModel.h"

#include <QDialog>

#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QAbstractButton;
class QStackedWidget;
class QVBoxLayout;

namespace velmora::competitors {

class CountryButton;
class CountryPicker;
class ResultRow;
class SearchField;

// The sheet that adds one of the user's apps, or a competitor of one of them: a search field (name,
// App Store link or id), for own apps a country button, the results or the link's preview, a message
// line and Cancel / Add. It closes after a successful add; closing it drops the search.
class AddAppSheet final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddAppSheet)

public:
    AddAppSheet(const PageContext &context, const AddAppKind &kind, QWidget *parent = nullptr);

    AddAppModel *model() const { return m_model; }
    QLineEdit *field() const;
    QAbstractButton *addButton() const { return m_add; }
    CountryButton *countryButton() const { return m_countryButton; }
    CountryPicker *countryPicker() const { return m_picker; }
    QWidget *results() const { return m_results; }

    void setCountryMenuOpen(bool open);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void render();
    void renderResults();

    AddAppModel *m_model;
    SearchField *m_field;
    CountryButton *m_countryButton = nullptr;
    CountryPicker *m_picker = nullptr;
    QStackedWidget *m_area;
    QWidget *m_results = nullptr;
    QVBoxLayout *m_resultsLayout = nullptr;
    QWidget *m_suggestedHeader = nullptr;
    KeyedColumn<ResultRow> m_rows;
    QWidget *m_resultsSpinner = nullptr;
    QWidget *m_preview = nullptr;
    QVBoxLayout *m_previewLayout = nullptr;
    QWidget *m_previewCard = nullptr;
    QWidget *m_previewSpinner = nullptr;
    std::optional<std::pair<AppStoreHit, bool>> m_previewShown;
    QLabel *m_message;
    QAbstractButton *m_add;
    bool m_started = false;
};

// Shows the sheet over `parent` and returns it; it deletes itself when closed.
AddAppSheet *showAddAppSheet(const PageContext &context, const AddAppKind &kind, QWidget *parent);

} // namespace velmora::competitors
