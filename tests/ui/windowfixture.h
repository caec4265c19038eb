#pragma once
// The main window under test, started over a temporary folder tree with its messages recorded,
// and the lookups every window test makes: a control by its name, the file list's names.

#include "recordingmessages.h"

#include "pane/drives.h"
#include "ui/mainwindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QListView>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

struct WindowFixture
{
    QTemporaryDir dir;
    RecordingMessages messages;
    std::unique_ptr<MainWindow> window;

    // The window over these drives, started on startPath when one is given, shown and active.
    bool startWindow(Drives drives, const QString &startPath = QString())
    {
        window = std::make_unique<MainWindow>(std::move(drives), startPath);
        window->setMessageService(&messages);
        window->show();
        return QTest::qWaitForWindowActive(window.get());
    }

    template <typename T = QWidget>
    T *get(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }

    QStringList listed() const
    {
        QStringList names;
        const QAbstractItemModel *model = get<QListView>("filTrim")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->index(row, 0).data().toString());
        return names;
    }
};

// What every window test checks at its end: no modal box, and no message box, left open.
inline void verifyNoBoxLeftOpen()
{
    QVERIFY(!QApplication::activeModalWidget());
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY2(!(qobject_cast<QMessageBox *>(top) && top->isVisible()), "a message box is open");
}
