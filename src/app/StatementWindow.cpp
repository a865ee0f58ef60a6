#include "app/StatementWindow.h"

#include "app/DocumentOutput.h"
#include "platform/WindowRoom.h"
#include "richtext/RichTextView.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

StatementWindow::StatementWindow(const QString &title, const QString &pdfName, QWidget *parent)
    : QDialog(parent), m_pdfName(pdfName)
{
    setObjectName(QStringLiteral("StatementWindow"));
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    view = new RichTextView(this);
    view->setObjectName(QStringLiteral("statementView"));
    view->setZoomMode(RichTextView::ZoomMode::PageWidth);
    layout->addWidget(view, 1);
    auto *buttons = new QHBoxLayout;
    printButton = new QPushButton(QStringLiteral("&Печать..."), this);
    printButton->setObjectName(QStringLiteral("printButton"));
    pdfButton = new QPushButton(QStringLiteral("Сохранить как &PDF..."), this);
    pdfButton->setObjectName(QStringLiteral("pdfButton"));
    closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    buttons->addStretch();
    for (QPushButton *b : {printButton, pdfButton, closeButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(printButton, &QPushButton::clicked, this, [this] { view->printWithDialog(); });
    connect(pdfButton, &QPushButton::clicked, this,
        [this] { saveDocumentAsPdf(*view, QDir(proposedPdfFolder()).filePath(m_pdfName)); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    resize(sizeOnScreen(this, QSize(820, 900)));
}
