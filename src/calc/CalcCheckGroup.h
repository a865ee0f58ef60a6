#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QCheckBox;
class CalcEntryArea;
class QVBoxLayout;

// A group of tick boxes whose entries are set at run time.
class CalcCheckGroup final : public QGroupBox
{
    Q_OBJECT
public:
    explicit CalcCheckGroup(QWidget *parent = nullptr);

    // Replaces the boxes by one enabled, unticked box per entry.
    void setItems(const QStringList &items);
    int count() const { return static_cast<int>(m_boxes.size()); }
    // One element per box, true when ticked.
    QList<bool> states() const;
    QCheckBox *box(int index) const;

Q_SIGNALS:
    // A box was ticked or unticked, by the user or the program.
    void changed();

private:
    CalcEntryArea *m_area;
    QVBoxLayout *m_layout;
    QList<QCheckBox *> m_boxes;
};
