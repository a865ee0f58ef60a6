#pragma once

#include <QDialog>

// The calculation window: the duty computed by the current calculator plug-in.
class TCalcGSPfrm final : public QDialog
{
    Q_OBJECT
public:
    explicit TCalcGSPfrm(QWidget *parent = nullptr);
    ~TCalcGSPfrm() override;
};
