#pragma once
// The file list's view: one column of names, each row the same height, so that even a very
// long list lays out at once.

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
};
