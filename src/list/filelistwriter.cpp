#include "list/filelistwriter.h"

#include "engine/errortext.h"
#include "engine/namehelpers.h"
#include "engine/prescan.h"
#include "engine/progress.h"
#include "engine/renamelog.h"
#include "list/listfileform.h"
#include "list/listtexts.h"
#include "pane/folderpath.h"
#include "platform/files.h"
#include "platform/replacingfile.h"

#include <expected>
#include <optional>

namespace {

// Lines are gathered and encoded a batch at a time: one conversion per line costs more than the
// writing itself for long lists.
constexpr qsizetype batchUnits = 32 * 1024;

class ListText
{
public:
    ListText(ReplacingFile &file, const CodePage &codePage) : m_file(file), m_codePage(codePage)
    {
        m_pending.reserve(batchUnits + 1024);
    }

    std::expected<void, SystemError> line(const QString &text)
    {
        m_pending += text;
        return endLine();
    }

    std::expected<void, SystemError> entry(qsizetype position, QStringView name,
                                           bool withExtension)
    {
        appendListEntryLine(m_pending, position, name, withExtension);
        return endLine();
    }

    std::expected<void, SystemError> flush()
    {
        if (m_pending.isEmpty())
            return {};
        const QByteArray bytes = m_codePage.encode(m_pending);
        m_pending.truncate(0); // keeps the buffer for the next batch
        return m_file.write(bytes);
    }

private:
    std::expected<void, SystemError> endLine()
    {
        m_pending += listLineEnd;
        if (m_pending.size() >= batchUnits)
            return flush();
        return {};
    }

    ReplacingFile &m_file;
    const CodePage &m_codePage;
    QString m_pending;
};

// The first check of the list file's name that holds, with its message: no name, a name the
// system would hide or that holds a control character, the rename log's name.
std::optional<QString> failedNameCheck(const QString &text, const QString &name,
                                       const CodePage &codePage)
{
    if (text.isEmpty())
        return noListNameMessage();
    if (HasControlChars(text, codePage) || isHiddenName(name))
        return forbiddenCharactersMessage();
    // Replacing the log would lose the only record of renames that cannot be undone.
    if (isRenameLog(name))
        return listNameIsLogMessage();
    return std::nullopt;
}

// Writes the whole list beside the final name and moves it into place. The names are read from
// the host's list as each line is written: that list is the one the user saw, so a list file
// that replaces a listed one names itself and a new one does not.
std::expected<void, SystemError> writeList(ListHost &host, const CodePage &codePage,
                                           const QString &folder, const QString &name)
{
    auto file = ReplacingFile::create(folder, name);
    if (!file)
        return std::unexpected(file.error());
    ListText text(*file, codePage);
    if (auto done = text.line(listHeaderLine(folder, host.patternText())); !done)
        return done;

    const bool withExtension = host.withExtension();
    const qsizetype count = host.listCount();
    for (qsizetype i = 0; i < count; ++i) {
        showProgress(host, i, count);
        if (auto done = text.entry(i, host.listName(i), withExtension); !done)
            return done;
    }
    if (auto done = text.flush(); !done)
        return done;
    return file->commit();
}

} // namespace

ListOutcome WriteFileList(ListHost &host)
{
    return WriteFileList(host, CodePage::system());
}

ListOutcome WriteFileList(ListHost &host, const CodePage &codePage)
{
    const QString text = host.listFileName();
    const QString name = completeListFileName(text);
    if (const auto message = failedNameCheck(text, name, codePage)) {
        host.showMessage(*message);
        return ListOutcome::StoppedAtCheck;
    }
    const QString folder = host.folderPath();

    // A name that is not a bare name exists nowhere in this folder, so no question is asked
    // about a file elsewhere; creating it is refused below, before anything is written.
    if (entryExists(folder, name) && !host.askYesNo(replaceListQuestion(name)))
        return ListOutcome::Declined;

    beginBusy(host);

    const auto written = writeList(host, codePage, folder, name);
    if (!written)
        host.showMessage(listUnwritableMessage(joinPath(folder, name), written.error()));

    endBusy(host);
    return written ? ListOutcome::Written : ListOutcome::WriteFailed;
}
