#include "calc/CalcRadioGroup.h"

#include "calc/CalcEntryArea.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

CalcRadioGroup::CalcRadioGroup(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_area(new CalcEntryArea(this))
{
    auto *frame = new QVBoxLayout(this);
    frame->addWidget(m_area);
    m_layout = m_area->entries();
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Q_EMIT changed(id);
    });
}

void CalcRadioGroup::setItems(const QStringList &items)
{
    const bool hadSelection = itemIndex() >= 0;
    for (QRadioButton *button : std::as_const(m_buttons)) {
        m_group->removeButton(button);
        delete button;
    }
    m_buttons.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), m_area->widget());
        button->setToolTip(items.at(i)); // for entries longer than the group is wide
        m_group->addButton(button, i);
        m_layout->insertWidget(i, button);
        button->show();
        m_buttons.append(button);
    }
    m_area->updateGeometry();
    if (hadSelection)
        Q_EMIT changed(-1);
}

QStringList CalcRadioGroup::items() const
{
    QStringList texts;
    for (const QRadioButton *button : m_buttons)
        texts.append(button->text());
    return texts;
}

int CalcRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void CalcRadioGroup::setItemIndex(int index)
{
    if (index == itemIndex())
        return;
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons.at(index)->setChecked(true);
        return;
    }
    if (itemIndex() < 0)
        return;
    m_group->setExclusive(false);
    m_group->checkedButton()->setChecked(false);
    m_group->setExclusive(true);
    Q_EMIT changed(-1);
}

QRadioButton *CalcRadioGroup::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}
