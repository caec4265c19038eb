#pragma once
// The file list's view: one column of names, each row the same height, so that even a very
// long list lays out at once. A name cut at the list's edge shows whole in its tooltip.

#include <QListView>

class FileListView : public QListView
{
    Q_OBJECT
public:
    explicit FileListView(QWidget *parent = nullptr);

signals:
    // A mouse button went down in the list, before the list handles the press.
    void clickedInto();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // Whether the name at index is drawn whole within the list's visible width.
    bool showsWhole(const QModelIndex &index) const;
};
