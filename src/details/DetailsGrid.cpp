#include "details/DetailsGrid.h"

#include "details/DateEditor.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QString shown(const DetailsValue &value)
{
    return value.isNoValue() ? QString() : value.toText();
}
} // namespace

DetailsGrid::DetailsGrid(const QString &name, int captionWidth, QWidget *parent)
    : QScrollArea(parent), m_captionWidth(captionWidth)
{
    setObjectName(name);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The keyboard moves between the editors; the grid itself takes no focus.
    setFocusPolicy(Qt::NoFocus);
    m_body = new QWidget;
    m_body->setObjectName(name + QStringLiteral("Body"));
    // The lines between the cells are the body showing through the one-pixel gaps.
    m_body->setAutoFillBackground(true);
    QPalette lines = m_body->palette();
    lines.setColor(QPalette::Window, QColor(0xc8, 0xc8, 0xc8));
    m_body->setPalette(lines);
    auto *outer = new QVBoxLayout(m_body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_layout = new QGridLayout;
    m_layout->setContentsMargins(0, 0, 0, 1);
    m_layout->setHorizontalSpacing(1);
    m_layout->setVerticalSpacing(1);
    m_layout->setColumnStretch(2, 1);
    outer->addLayout(m_layout);
    // Below the last row the grid is blank, not lined.
    auto *rest = new QWidget(m_body);
    rest->setAutoFillBackground(true);
    rest->setBackgroundRole(QPalette::Base);
    outer->addWidget(rest, 1);
    setWidget(m_body);
}

int DetailsGrid::addRow(const QString &name, const QString &caption, Editor kind, const QStringList &choices)
{
    const int row = int(m_rows.size());
    Row r;
    r.kind = kind;
    r.caption = new QLabel(caption, m_body);
    r.caption->setObjectName(name + QStringLiteral("Caption"));
    r.caption->setFixedWidth(m_captionWidth);
    r.caption->setContentsMargins(4, 0, 2, 0);
    r.caption->setAutoFillBackground(true);
    r.caption->setBackgroundRole(QPalette::Button);
    r.caption->setToolTip(caption);

    r.mark = new QLabel(m_body);
    r.mark->setObjectName(name + QStringLiteral("Mark"));
    r.mark->setFixedWidth(18);
    r.mark->setAlignment(Qt::AlignCenter);
    r.mark->setAutoFillBackground(true);
    r.mark->setBackgroundRole(QPalette::Base);

    switch (kind) {
    case Editor::Text: {
        auto *edit = new QLineEdit(m_body);
        edit->setFrame(false);
        connect(edit, &QLineEdit::textEdited, this,
            [this, row](const QString &text) { Q_EMIT rowEdited(row, DetailsValue::text(text)); });
        edit->installEventFilter(this);
        r.editor = edit;
        break;
    }
    case Editor::Choice: {
        auto *box = new QComboBox(m_body);
        box->setEditable(true);
        box->setFrame(false);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(choices);
        box->setCurrentIndex(-1);
        connect(box->lineEdit(), &QLineEdit::textEdited, this,
            [this, row](const QString &text) { Q_EMIT rowEdited(row, DetailsValue::text(text)); });
        connect(box, &QComboBox::activated, this,
            [this, row, box](int index) { Q_EMIT rowEdited(row, DetailsValue::text(box->itemText(index))); });
        r.editor = box;
        break;
    }
    case Editor::Date:
    case Editor::MaskedDate: {
        auto *date = new DateEditor(kind == Editor::MaskedDate, m_body);
        date->lineEdit()->setFrame(false);
        connect(date, &DateEditor::valueEdited, this,
            [this, row](const DetailsValue &value) { Q_EMIT rowEdited(row, value); });
        r.editor = date;
        break;
    }
    }
    r.editor->setObjectName(name);
    r.editor->setAutoFillBackground(true);
    r.editor->setBackgroundRole(QPalette::Base);
    r.caption->setBuddy(r.editor);
    r.tooltip = caption;
    r.editor->setToolTip(caption);
    r.caption->setMinimumHeight(r.editor->sizeHint().height());

    m_layout->addWidget(r.caption, row, 0);
    m_layout->addWidget(r.mark, row, 1);
    m_layout->addWidget(r.editor, row, 2);
    if (!m_rows.isEmpty())
        setTabOrder(m_rows.last().editor, r.editor);
    m_rows.append(r);
    return row;
}

void DetailsGrid::setRowHint(int row, const QString &hint)
{
    Row &r = m_rows[row];
    r.tooltip = r.caption->text() + QLatin1Char('\n') + hint;
    r.caption->setToolTip(r.tooltip);
    r.editor->setAccessibleDescription(hint);
    if (r.mark->toolTip().isEmpty())
        r.editor->setToolTip(r.tooltip);
}

void DetailsGrid::setValue(int row, const DetailsValue &value)
{
    const Row &r = m_rows.at(row);
    switch (r.kind) {
    case Editor::Text:
        static_cast<QLineEdit *>(r.editor)->setText(shown(value));
        static_cast<QLineEdit *>(r.editor)->setCursorPosition(0);
        break;
    case Editor::Choice:
        static_cast<QComboBox *>(r.editor)->setEditText(shown(value));
        break;
    case Editor::Date:
    case Editor::MaskedDate:
        static_cast<DateEditor *>(r.editor)->setValue(value);
        break;
    }
}

void DetailsGrid::setProblem(int row, const QString &problem)
{
    Row &r = m_rows[row];
    if (r.mark->toolTip() == problem)
        return;
    r.mark->setToolTip(problem);
    if (problem.isEmpty()) {
        r.mark->clear();
        r.editor->setToolTip(r.tooltip);
    } else {
        const int side = 14;
        r.mark->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side));
        r.editor->setToolTip(problem);
    }
}

QString DetailsGrid::problem(int row) const
{
    return m_rows.at(row).mark->toolTip();
}

bool DetailsGrid::commit()
{
    for (const Row &r : m_rows) {
        if (r.kind == Editor::Date || r.kind == Editor::MaskedDate) {
            if (!static_cast<DateEditor *>(r.editor)->commit())
                return false;
        }
    }
    return true;
}

bool DetailsGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Only the one-line rows: in a list or a date Up and Down choose the value.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int step = key->key() == Qt::Key_Down ? 1 : key->key() == Qt::Key_Up ? -1 : 0;
        if (step != 0 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            for (int row = 0; row < m_rows.size(); ++row) {
                if (m_rows.at(row).editor != watched)
                    continue;
                for (int next = row + step; next >= 0 && next < m_rows.size(); next += step) {
                    QWidget *editor = m_rows.at(next).editor;
                    if (editor->isVisibleTo(this) && editor->isEnabled()) {
                        editor->setFocus(Qt::TabFocusReason);
                        ensureWidgetVisible(editor, 0, 0);
                        break;
                    }
                }
                return true;
            }
        }
    }
    return QScrollArea::eventFilter(watched, event);
}
