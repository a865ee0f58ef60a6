#include "calc/CalcCheckGroup.h"

#include "calc/CalcEntryArea.h"

#include <QCheckBox>
#include <QVBoxLayout>

CalcCheckGroup::CalcCheckGroup(QWidget *parent) : QGroupBox(parent), m_area(new CalcEntryArea(this))
{
    auto *frame = new QVBoxLayout(this);
    frame->addWidget(m_area);
    m_layout = m_area->entries();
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
        auto *box = new QCheckBox(items.at(i), m_area->widget());
        box->setToolTip(items.at(i)); // for entries longer than the group is wide
        connect(box, &QCheckBox::toggled, this, &CalcCheckGroup::changed);
        m_layout->insertWidget(i, box);
        box->show();
        m_boxes.append(box);
    }
    m_area->updateGeometry();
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
