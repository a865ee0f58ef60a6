#pragma once

#include <QBasicTimer>
#include <QList>
#include <QTreeView>

class RecordGridModel;

// The grid over a RecordGridModel: one line per record with its columns and, under them in the
// same row, the preview across the whole width, every row as high as its wrapped text (the preview up to
// `previewLines` lines). The columns share the width in proportion to their weights. The
// current record follows the data set's current row both ways.
class RecordGrid final : public QTreeView
{
    Q_OBJECT
public:
    RecordGrid(RecordGridModel *model, int previewLines, QWidget *parent = nullptr);

    RecordGridModel *recordModel() const { return m_model; }
    void setColumnWeights(const QList<int> &weights, const QList<int> &minimumWidths = {});
    // Whether a line is drawn under each record's preview to part it from the next (the
    // default); without it the records stand apart by the preview's colour alone.
    void setRecordLines(bool drawn);
    // The record of the current row, -1 for none.
    int currentRecord() const;
    // The preview under a record's row: its text and the height it takes.
    QString previewText(const QModelIndex &index) const;
    int previewHeight(const QModelIndex &index) const;

    void doItemsLayout() override;

Q_SIGNALS:
    // A double click on a record or its preview line.
    void recordActivated(int record);
    // Moving the data set failed (the record being left could not be written).
    void moveFailed(const QString &message);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void updateGeometries() override;
    void timerEvent(QTimerEvent *event) override;
    void verticalScrollbarValueChanged(int value) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void afterReset();
    void followDataSet(int record);
    void shareWidth();
    void readOnWhenEndShown();

    RecordGridModel *m_model;
    int m_previewLines;
    QList<int> m_weights;
    QList<int> m_minimum;
    bool m_recordLines = true;
    bool m_syncing = false;
    bool m_geometriesPending = false; // asked for while hidden, done when shown
    QBasicTimer m_readOn;             // after a layout: read on if the end is shown
};
