#pragma once
// Everything a run (a rename run or a list run) reads from the window and asks of it, and
// nothing more. The window implements it over its controls, the command line over its
// arguments and standard output, the tests by recording.
//
// RunHost is what every run needs; each kind of run adds its own reads to it (RenameHost here,
// ListHost beside the list writer). They derive from RunHost virtually, so a host that serves
// both kinds of run, as the window's does, holds and implements one RunHost.

#include <QString>

class RunHost
{
public:
    virtual ~RunHost() = default;

    // The file list: its folder path (folder path format), count and names by 0-based position.
    virtual QString folderPath() const = 0;
    virtual qsizetype listCount() const = 0;
    virtual QString listName(qsizetype position) const = 0;
    // listName(position) into name, whose room a host may reuse: a run reads every name of the
    // list, twice where it pre-scans the list.
    virtual void readListName(qsizetype position, QString &name) const
    {
        name = listName(position);
    }
    // Whether the name at position is the file's own name exactly. A host whose list was read
    // from the folder answers false where the folder's name for the file has no exact text (a
    // Linux name that is not valid UTF-8, FileSnapshot::isExact): that text names another entry
    // or none, so no run acts on the file. Names that are texts to begin with are exact.
    virtual bool isListNameExact(qsizetype position) const
    {
        Q_UNUSED(position);
        return true;
    }
    // Whether the name at position is ASCII all through, as a host that keeps the names' bytes
    // tells without making the text; false where it cannot tell.
    virtual bool isListNameAscii(qsizetype position) const
    {
        Q_UNUSED(position);
        return false;
    }

    // A modal message (information icon, one OK button, the application title); returns when
    // the user has closed it.
    virtual void showMessage(const QString &text) = 0;
    // The same message with details the user may open (the window's box shows them on asking);
    // a host that already told them, as the command line, shows the text alone.
    virtual void showDetailedMessage(const QString &text, const QString &details)
    {
        Q_UNUSED(details);
        showMessage(text);
    }
    // The message about one refused file (its new name empty or taken), shown as showMessage
    // shows it. A host may offer the user to see no more of them in this run, and returns
    // true when the user asked so: the run then shows none for the rest of it and still logs
    // every file. The first of a run is always shown.
    virtual bool showRefusal(const QString &text)
    {
        showMessage(text);
        return false;
    }
    // A file the system would not rename (its failed entry is in the log), text saying which and
    // why. The window shows none, the details of the run's end message listing the first of
    // them; the command line writes each as a line.
    virtual void showFailure(const QString &text) { Q_UNUSED(text); }
    // The run stopped because the process was asked to end (signalNumber: a signal, the
    // console closing, the session ending), every rename recorded; text says so. Shown as a
    // message by default; the window writes it out and ends, since no one is left to close a
    // box.
    virtual void showInterruption(const QString &text, int signalNumber)
    {
        Q_UNUSED(signalNumber);
        showMessage(text);
    }
    // The progress bar, 0 to 100.
    virtual void setProgress(float value) = 0;
    // Busy: the whole window disabled with the hourglass pointer; idle: enabled, normal pointer.
    virtual void setBusy(bool busy) = 0;
    // Lets the event loop handle what is pending (repainting) once.
    virtual void yieldOnce() = 0;
    // Reads the file list's folder again.
    virtual void refreshList() = 0;
};

enum class RenameMode { Replace, Numbering, Fill };

class RenameHost : public virtual RunHost
{
public:
    virtual RenameMode selectedMode() const = 0;
    virtual QString searchText() const = 0;      // txtReplaceS
    virtual QString replacementText() const = 0; // txtReplaceT
    virtual QString prefixText() const = 0;      // txtPrefix
    virtual QString fillText() const = 0;        // txtFill
    // The program's own file name without extension ("quillmark").
    virtual QString ownName() const = 0;
    // A modal question (question icon, Yes and No, No the default); true for Yes.
    virtual bool askYesNo(const QString &text) = 0;
};

// The undo of a folder's last run: the file list gives only the folder.
class UndoHost : public virtual RunHost
{
public:
    // The program's own file name without extension ("quillmark").
    virtual QString ownName() const = 0;
    // A modal question (question icon, Yes and No, No the default); true for Yes.
    virtual bool askYesNo(const QString &text) = 0;
    // Whether the host shows how many files the undo takes back, in its question or its
    // progress bar. One that shows neither (the command line off a terminal, which answers Yes
    // itself) spares the undo counting them: it reads the run's lines once, as it takes each
    // file back.
    virtual bool showsCount() const { return true; }
};
