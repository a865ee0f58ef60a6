#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class RichTextView;

// A statement the journal made (an application for a refund or an offset of the duty), shown
// as it will be printed, with printing and PDF as for the payment documents.
class StatementWindow final : public QDialog
{
    Q_OBJECT
public:
    StatementWindow(const QString &title, const QString &pdfName, QWidget *parent = nullptr);

    RichTextView *view = nullptr;
    QPushButton *printButton = nullptr;
    QPushButton *pdfButton = nullptr;
    QPushButton *closeButton = nullptr;

private:
    QString m_pdfName;
};
