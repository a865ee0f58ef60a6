#pragma once

#include <QScrollArea>

class QVBoxLayout;

// The entries of a choice group or a group of tick boxes, inside a group box. A plug-in may
// declare dozens of long entries: past a few rows, or past a sensible width, the area asks
// for no more room and scrolls instead, so the window keeps a size that fits the screen.
class CalcEntryArea final : public QScrollArea
{
    Q_OBJECT

public:
    explicit CalcEntryArea(QWidget *parent = nullptr);

    // The layout the entries go into, a stretch at its end.
    QVBoxLayout *entries() const { return m_entries; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QVBoxLayout *m_entries;
};
