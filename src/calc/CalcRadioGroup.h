#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;
class CalcEntryArea;
class QVBoxLayout;

// A group of radio buttons whose entries are set at run time. The value of the group is the
// position of the selected entry, -1 when none is.
class CalcRadioGroup final : public QGroupBox
{
    Q_OBJECT
public:
    explicit CalcRadioGroup(const QString &caption, QWidget *parent = nullptr);

    // Replaces the entries; none is selected afterwards.
    void setItems(const QStringList &items);
    QStringList items() const;
    int itemIndex() const;
    // Selects the entry at `index` (-1 or a position outside the entries: none).
    void setItemIndex(int index);
    QRadioButton *button(int index) const;

Q_SIGNALS:
    // The selection changed, by the user or the program.
    void changed(int index);

private:
    QButtonGroup *m_group;
    CalcEntryArea *m_area;
    QVBoxLayout *m_layout;
    QList<QRadioButton *> m_buttons;
};
