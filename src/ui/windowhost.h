#pragma once
// The window as the host of a rename run and a list run: the runs read the controls through it
// at the moment they need a value, and its services act on the window.

#include "engine/runhost.h"
#include "list/listhost.h"
#include "ui/busywindow.h"

class FileListModel;
class MessageService;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QWidget;

// The controls the runs read or set.
struct WindowControls
{
    QWidget *window = nullptr;
    QRadioButton *optReplace = nullptr;
    QRadioButton *optPrefix = nullptr;
    QRadioButton *optFill = nullptr;
    QRadioButton *optPostfix = nullptr;
    QLineEdit *txtReplaceS = nullptr;
    QLineEdit *txtReplaceT = nullptr;
    QLineEdit *txtPrefix = nullptr;
    QLineEdit *txtFill = nullptr;
    QLineEdit *txtName = nullptr;
    QComboBox *comPostfix = nullptr;
    QProgressBar *proCourse = nullptr;
    FileListModel *files = nullptr;
};

class WindowHost final : public RenameHost, public ListHost, public UndoHost
{
public:
    WindowHost(const WindowControls &controls, MessageService &messages);
    ~WindowHost() override;

    void setMessageService(MessageService &messages) { m_messages = &messages; }
    MessageService &messageService() const { return *m_messages; }
    // Whether a run holds the window.
    bool isBusy() const { return m_busy.isBusy(); }

    QString folderPath() const override;
    qsizetype listCount() const override;
    QString listName(qsizetype position) const override;
    void readListName(qsizetype position, QString &name) const override;
    bool isListNameExact(qsizetype position) const override;
    void showMessage(const QString &text) override;
    void showDetailedMessage(const QString &text, const QString &details) override;
    bool showRefusal(const QString &text) override;
    void showInterruption(const QString &text, int signalNumber) override;
    void setProgress(float value) override;
    void setBusy(bool busy) override;
    void yieldOnce() override;
    void refreshList() override;

    RenameMode selectedMode() const override;
    QString searchText() const override;
    QString replacementText() const override;
    QString prefixText() const override;
    QString fillText() const override;
    QString ownName() const override;

    QString listFileName() const override;
    bool withExtension() const override;
    QString patternText() const override;
    bool askYesNo(const QString &text) override;

private:
    // A reading of the files' capture times, done of total: on the progress bar, with the
    // window busy and painting while a long one lasts.
    void showReading(qsizetype done, qsizetype total);

    WindowControls m_controls;
    MessageService *m_messages;
    BusyWindow m_busy;
    bool m_busyForReading = false;
};
