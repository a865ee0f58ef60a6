#pragma once

#include <QObject>

// The data module: the store connection and the data sets every window works through.
class TDM final : public QObject
{
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;
};
