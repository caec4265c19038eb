#pragma once
// The hosts of the headless command line: the file list is a FileSnapshot of the folder and
// pattern given, the text boxes are the arguments, messages are lines on standard error.

#include "app/console.h"
#include "engine/namehelpers.h"
#include "engine/runhost.h"
#include "list/listhost.h"
#include "pane/filesnapshot.h"

// What every headless run shows: its messages and each file that failed (on standard error) and
// progress on the console, each message on a line of its own even where a name in it holds a
// line end.
template <typename Base>
class ConsoleOutput : public Base
{
public:
    explicit ConsoleOutput(Console &console) : m_console(console) {}

    void showMessage(const QString &text) override { m_console.errorLine(asOneLine(text)); }
    void showFailure(const QString &text) override { showMessage(text); }
    void setProgress(float value) override { m_console.progress(int(value)); }
    void setBusy(bool busy) override
    {
        if (!busy)
            m_console.done();
    }
    void yieldOnce() override {}
    // Nothing reads the list after a headless run, so it is not read again.
    void refreshList() override {}

protected:
    Console &m_console;
};

template <typename Base>
class ConsoleHost : public ConsoleOutput<Base>
{
public:
    ConsoleHost(FileSnapshot &files, Console &console)
        : ConsoleOutput<Base>(console), m_files(files)
    {
    }

    QString folderPath() const override { return m_files.folderPath(); }
    qsizetype listCount() const override { return m_files.count(); }
    QString listName(qsizetype position) const override { return m_files.name(position); }
    void readListName(qsizetype position, QString &name) const override
    {
        m_files.readName(position, name);
    }
    bool isListNameExact(qsizetype position) const override { return m_files.isExact(position); }
    bool isListNameAscii(qsizetype position) const override { return m_files.isAscii(position); }

protected:
    FileSnapshot &m_files;
};

struct RenameArguments
{
    RenameMode mode = RenameMode::Replace;
    QString search, replacement, prefix, fill;
    bool yes = false; // the answer to the run's question
};

class ConsoleRenameHost : public ConsoleHost<RenameHost>
{
public:
    ConsoleRenameHost(FileSnapshot &files, Console &console, RenameArguments arguments,
                      QString ownName)
        : ConsoleHost(files, console), m_arguments(std::move(arguments)),
          m_ownName(std::move(ownName))
    {
    }
    RenameMode selectedMode() const override { return m_arguments.mode; }
    QString searchText() const override { return m_arguments.search; }
    QString replacementText() const override { return m_arguments.replacement; }
    QString prefixText() const override { return m_arguments.prefix; }
    QString fillText() const override { return m_arguments.fill; }
    QString ownName() const override { return m_ownName; }
    // Printed, and answered as --yes says.
    bool askYesNo(const QString &text) override
    {
        this->m_console.errorLine(asOneLine(text));
        return m_arguments.yes;
    }

private:
    RenameArguments m_arguments;
    QString m_ownName;
};

// The overwrite question is printed and answered as --overwrite says.
class ConsoleListHost : public ConsoleHost<ListHost>
{
public:
    ConsoleListHost(FileSnapshot &files, Console &console, QString name, bool withExtension,
                    bool overwrite)
        : ConsoleHost(files, console), m_name(std::move(name)), m_withExtension(withExtension),
          m_overwrite(overwrite)
    {
    }
    QString listFileName() const override { return m_name; }
    bool withExtension() const override { return m_withExtension; }
    QString patternText() const override { return m_files.pattern(); }
    bool askYesNo(const QString &text) override
    {
        m_console.errorLine(asOneLine(text));
        return m_overwrite;
    }

private:
    QString m_name;
    bool m_withExtension;
    bool m_overwrite;
};

// The undo's host: the folder given, its messages printed. Giving the command is the answer Yes
// to its question.
class ConsoleUndoHost final : public ConsoleOutput<UndoHost>
{
public:
    ConsoleUndoHost(QString folder, Console &console, QString ownName)
        : ConsoleOutput(console), m_folder(std::move(folder)), m_ownName(std::move(ownName))
    {
    }
    QString folderPath() const override { return m_folder; }
    qsizetype listCount() const override { return 0; }
    QString listName(qsizetype) const override { return {}; }
    QString ownName() const override { return m_ownName; }
    bool askYesNo(const QString &) override { return true; }
    bool showsCount() const override { return m_console.showsProgress(); }

private:
    QString m_folder;
    QString m_ownName;
};
