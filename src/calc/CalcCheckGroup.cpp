#include "calc/CalcCheckGroup.h"

#include <QCheckBox>
#include <QVBoxLayout>

CalcCheckGroup::CalcCheckGroup(QWidget *parent) : QGroupBox(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setSpacing(2);
    m_layout->addStretch();
}

void CalcCheckGroup::setItems(const QStringList &items)
{
    bool anyTicked = false;
    for (QCheckBox *box : std::as_const(m_boxes)) {
        anyTicked = anyTicked || box->isChecked();
        delete box;
    }
    m_boxes.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto *box = new QCheckBox(items.at(i), this);
        box->setToolTip(items.at(i)); // for entries longer than the group is wide
        connect(box, &QCheckBox::toggled, this, &CalcCheckGroup::changed);
        m_layout->insertWidget(i, box);
        m_boxes.append(box);
    }
    if (anyTicked)
        Q_EMIT changed();
}

QList<bool> CalcCheckGroup::states() const
{
    QList<bool> ticked;
    for (const QCheckBox *box : m_boxes)
        ticked.append(box->isChecked());
    return ticked;
}

QCheckBox *CalcCheckGroup::box(int index) const
{
    return index >= 0 && index < m_boxes.size() ? m_boxes.at(index) : nullptr;
}
