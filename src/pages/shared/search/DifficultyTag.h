#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

namespace velmora::search {

// A search's difficulty as a coloured word on one line ("–" while unknown); an unknown word is shown
// as sent, in the neutral colour.
class DifficultyTag final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DifficultyTag)

public:
    DifficultyTag(const std::optional<QString> &difficulty, qreal size, QWidget *parent = nullptr);

    void setDifficulty(const std::optional<QString> &difficulty);
    std::optional<QString> difficulty() const { return m_difficulty; }

    static QString shownText(const std::optional<QString> &difficulty);
    static QFont tagFont(qreal size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QString> m_difficulty;
    QFont m_font;
};

} // namespace velmora::search
