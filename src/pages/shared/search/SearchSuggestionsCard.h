#pragma once

#include "design/AppIdentity.h"
#include "design/Card.h"
#include "design/KeyedColumn.h"
#include "pages/shared/search/SuggestionsPayload.h"
#include "store/TrackedApp.h"

#include <QPointer>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace velmora {
class ActionRunner;
class RDCardHeader;
class TextLabel;
class MainStore;
} // namespace velmora

namespace velmora::search {

// The search prefixes watched for one app, with what Apple's autocomplete suggested for each at the
// last daily check and what changed, and a row to watch another prefix in a chosen country. The
// cached copy shows at once; the view reloads when it is not fresh or the store's generation changes.
// Watching and no longer watching answer with the changed payload, shown at once; they mark only the
// app's "suggestions" stale. Its blocks are made once and fed again, so the prefix field keeps its
// text, caret and focus through every load, answer and action.
class SearchSuggestionsCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchSuggestionsCard)

public:
    SearchSuggestionsCard(const TrackedApp &app, bool showApp, MainStore *store, QWidget *parent = nullptr);

    void setApp(const TrackedApp &app);
    const std::optional<SuggestionsPayload> &data() const { return m_data; }
    const std::optional<QString> &error() const { return m_error; }
    bool isPending() const { return m_pending > 0; }
    QString country() const { return m_country; }
    void setCountry(const QString &country);
    QString prefix() const { return m_prefix; }
    void setPrefix(const QString &prefix);

    // Shows a payload of the card's app as a finished load would (for a page that already holds one).
    void present(const SuggestionsPayload &payload);
    // Starts a load now (also what showing the card and a new store generation do).
    void load();
    // Watches the typed prefix; refused while blank, at the limit and while an action runs.
    void watch();
    void unwatch(const SuggestionsPayload::Report &report);

    QLineEdit *prefixField() const { return m_field; }
    QPushButton *watchButton() const { return m_watch; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    class ReportCell;

    void runAction(const QString &action, const JSONValue::Object &args, bool clearsPrefix);
    // Makes the kept blocks once; render() then shows, hides and feeds them.
    void makeBlocks();
    void render();
    QWidget *makeInputRow(QWidget *parent);
    void renderInputRow();
    bool watchDisabled() const;
    void refreshWatchButton();

    TrackedApp m_app;
    bool m_showApp;
    QPointer<MainStore> m_store;
    ActionRunner *m_actions;
    std::optional<SuggestionsPayload> m_data;
    std::optional<QString> m_loadedFor;
    std::optional<QString> m_error;
    int m_pending = 0;
    QString m_prefix;
    QString m_country;
    quint64 m_loadSerial = 0;
    bool m_loadedOnce = false;
    RDCardHeader *m_header = nullptr;
    // The app the header's tag names, none while it has no tag.
    std::optional<AppIdentity> m_headerTag;
    TextLabel *m_errorLine = nullptr;
    QWidget *m_spinner = nullptr;
    TextLabel *m_noReports = nullptr;
    QWidget *m_grid = nullptr;
    KeyedColumn<ReportCell> m_cells;
    QWidget *m_input = nullptr;
    QLineEdit *m_field = nullptr;
    QComboBox *m_picker = nullptr;
    QStringList m_pickerCountries;
    QPushButton *m_watch = nullptr;
    TextLabel *m_count = nullptr;
};

} // namespace velmora::search
