#pragma once

#include "pages/competitors/AddAppRules.h"
#include "pages/shared/PageContext.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <optional>

namespace velmora {
class ActionRunner;
}

namespace velmora::competitors {

// The state and the work of the add-app sheet: the search that follows the field and the country
// (after a 0.35 s pause, one run at a time; only the current run writes), the service's suggestions
// for a competitor, and the add itself. Everything lives on the main thread; requests run on the
// store's pool. Destroying the model drops every answer still on its way; an add already posted runs
// to its end in the store.
class AddAppModel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddAppModel)

public:
    static constexpr std::chrono::milliseconds kSearchPause { 350 };

    AddAppModel(PageContext context, AddAppKind kind, QObject *parent = nullptr);
    ~AddAppModel() override;

    // Loads the suggestions and runs the first search; call once when the sheet is shown.
    void start();

    const AddAppKind &kind() const { return m_kind; }
    const PageContext &context() const { return m_context; }
    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    const QString &country() const { return m_country; }
    // A picked storefront: becomes the country and moves to the front of the recent countries.
    void pickCountry(const QString &code);

    const QList<AppStoreHit> &hits() const { return m_hits; }
    const QList<AppStoreHit> &suggested() const { return m_suggested; }
    std::optional<QString> note(qint64 id) const;
    // The link preview for the id the field names now.
    std::optional<AppStoreHit> preview() const;
    std::optional<qint64> picked() const { return m_picked; }
    bool searching() const { return m_searching; }
    bool adding() const { return m_adding; }
    const std::optional<QString> &error() const { return m_error; }

    QSet<qint64> addedIds() const;
    std::optional<AppStoreHit> chosenHit() const;
    bool isLink() const;

    // A click on a row (ignored for a tracked app), and a double click, which also adds.
    void pickRow(qint64 id);
    void pickAndAdd(qint64 id);
    // Adds the chosen hit unless there is none or an add is running.
    void add();

signals:
    void changed();
    // The add succeeded and the store has reloaded: the sheet closes.
    void added();

private:
    struct LookupAnswer;
    void startRun();
    void runSearch(quint64 run, const AppStoreInput &input);
    void finishLookup(quint64 run, qint64 id, const LookupAnswer &answer);
    void finishNameSearch(quint64 run, const LookupAnswer &answer);
    void loadSuggestions();

    PageContext m_context;
    AddAppKind m_kind;
    ActionRunner *m_actions;
    QString m_query;
    QString m_country;
    QList<AppStoreHit> m_hits;
    QList<AppStoreHit> m_suggested;
    QHash<qint64, QString> m_notes;
    std::optional<LinkPreview> m_preview;
    std::optional<qint64> m_picked;
    bool m_searching = false;
    bool m_adding = false;
    std::optional<QString> m_error;
    quint64 m_run = 0;
    std::stop_source m_lifetime;
};

} // namespace velmora::competitors
