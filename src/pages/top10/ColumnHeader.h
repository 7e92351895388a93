#pragma once

#include "pages/top10/Top10Payload.h"

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>

namespace velmora::top10 {

// The texts a release column's header and details show.
QString columnVersionText(const ReleaseColumn &column); // "v1.2" or "change"
QString columnDateText(const ReleaseColumn &column); // "Mar 5", "~Mar 5" for a prepared date
std::optional<QString> columnBadge(const ReleaseColumn &column); // "tracking start", "so far"...
QString releaseHeadText(const ReleaseColumn &column); // "v1.2" or "Change"
QString releaseLiveText(const ReleaseColumn &column); // "Live Mar 5, 2024" or "Prepared ..."
QString releaseMeasureNote(const ReleaseColumn &column);
const ReleaseColumn::FieldChange *releaseChange(const ReleaseColumn &column, const QString &field);

// A column's version, date and badge; a click opens the release's details under it. The header is
// kept by its release column and takes the column's new figures in place, so open details stay open.
// The grid it heads takes its pointer and keys, and clicks it.
class ColumnHeader final : public QAbstractButton
{
    Q_OBJECT

public:
    struct Input
    {
        ReleaseColumn column;
        bool latest = false;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit ColumnHeader(const Input &input, QWidget *parent = nullptr);
    // An equal input does nothing.
    void setInput(const Input &input);
    const ReleaseColumn &column() const { return m_input.column; }
    bool isLatest() const { return m_input.latest; }
    QSize sizeHint() const override;
    static qreal idealWidth(const ReleaseColumn &column);
    QWidget *details() const { return m_details; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showDetails();

    Input m_input;
    QPointer<QWidget> m_details;
};

// The listing that was live with a release, what changed in it, and the days its ranks cover.
class ReleaseInfo final : public QFrame
{
    Q_OBJECT

public:
    explicit ReleaseInfo(const ReleaseColumn &column, QWidget *parent = nullptr);
};

} // namespace velmora::top10
