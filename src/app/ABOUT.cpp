#include "app/ABOUT.h"
#include "platform/VeldoraIdentity.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(401, 324);

    m_icon = new QLabel(this);
    m_icon->setFixedSize(32, 32);
    ProductName = new QLabel(this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);
    ProductName->setText(QStringLiteral("Велдора ") + VeldoraIdentity::version());

    auto *band = new QHBoxLayout;
    band->addWidget(m_icon);
    band->addWidget(ProductName, 1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(QStringLiteral("Велдора\n"
                                       "\n"
                                       "Программа рассчитывает государственную пошлину по судебному делу и готовит "
                                       "документы для её уплаты: квитанцию формы ПД-4 или платёжное поручение.\n"
                                       "Госпошлину можно рассчитать по правилам разных редакций закона, выбрать из "
                                       "справочника ставок или просто ввести сумму.\n"
                                       "Программа ведёт базу судов и реквизитов для уплаты госпошлины.\n"
                                       "________________________________________"));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(band);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::showEvent(QShowEvent *event)
{
    if (m_icon->pixmap().isNull())
        m_icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    QDialog::showEvent(event);
}
