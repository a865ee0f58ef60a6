#pragma once

#include "app/KeyIndicators.h"

#include <QLabel>
#include <QTimer>

#include <functional>

// The status bar's second panel: "CAPS", "NUM", "SCRL" and "INS"/"OVR", kept current. The
// states are read again on every key the program sees and twice a second besides, since a
// lock may change while another program has the keyboard. Where the platform keeps no insert
// mode of its own, each Insert press anywhere in the program toggles it.
class KeyIndicatorPanel : public QLabel
{
    Q_OBJECT

public:
    using Reader = std::function<KeyLockStates()>;

    explicit KeyIndicatorPanel(QWidget *parent = nullptr);
    ~KeyIndicatorPanel() override;

    // Replaces where the states come from (tests); reads them at once.
    void setReader(Reader reader);
    bool overwrite() const { return m_overwrite; }
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Reader m_reader;
    QTimer m_timer;
    bool m_overwrite = false;
};
