/*
 * Predicts a rename run by giving RenameFiles a host that reads the real window but shows nothing,
 * and files that are only predicted. Messages reach one shared recorder through the host and log
 * entries through the files, in the order the run makes them. The recorder joins the two into
 * rows, and finish hands out either those rows or a stop message.
 */
#include "ui/runpreview.h"

#include "engine/predictedfiles.h"
#include "engine/renamerun.h"

namespace {

// The rows as the run reaches them: a refusal's message comes first, then its entry.
class PreviewRecorder
{
public:
    // Holds the text back until the next call shows whether it belongs to a file. A second message
    // in a row therefore pushes the first into a row of its own.
    void message(const QString &text)
    {
        flushMessage();
        m_pendingMessage = text;
        if (!m_firstMessage)
            m_firstMessage = text;
    }

    void entry(LogEntry kind, const QString &oldName, const QString &newName)
    {
        // Renamed, Failed and Hidden do not use a pending message, so it is flushed first and
        // keeps its place above their row. The other three kinds consume it: message "M", then a
        // Duplicate entry from a.txt to b.txt, gives the one row "a.txt", "M".
        switch (kind) {
        case LogEntry::Renamed:
            flushMessage();
            m_rows.append({oldName, newName});
            return;
        case LogEntry::Failed:
            flushMessage();
            m_rows.append({oldName, failingRenameText(newName)});
            return;
        case LogEntry::Hidden:
            flushMessage();
            m_rows.append({oldName, hiddenNameText(newName)});
            return;
        case LogEntry::Duplicate:
        case LogEntry::Illegal:
        case LogEntry::Undecodable:
            // With no message pending the row falls back to the new name. The reset after it keeps
            // the text from showing again in a later row.
            m_rows.append({oldName, m_pendingMessage.value_or(newName)});
            m_pendingMessage.reset();
            return;
        }
    }

    RunPreview finish(const RenameOutcome &outcome)
    {
        flushMessage();
        RunPreview preview;
        // A stopped run gives no rows, only its first message, or an empty string if it showed
        // none. So whether stopMessage is set, not whether it has text, tells a stop from a
        // finished run.
        if (outcome.end != RenameOutcome::End::Finished)
            preview.stopMessage = m_firstMessage.value_or(QString());
        else
            preview.rows = std::move(m_rows);
        return preview;
    }

private:
    // A message that no entry follows stands in a row of its own.
    void flushMessage()
    {
        if (m_pendingMessage)
            m_rows.append({QString(), *m_pendingMessage});
        m_pendingMessage.reset();
    }

    // The rows made here leave their time empty.
    QList<PreviewRow> m_rows;
    std::optional<QString> m_pendingMessage;
    std::optional<QString> m_firstMessage;
};

// The window's reads, and services that show nothing and keep the window as it is.
class PreviewHost final : public RenameHost
{
public:
    PreviewHost(const RenameHost &window, PreviewRecorder &recorder)
        : m_window(window), m_recorder(recorder)
    {
    }

    QString folderPath() const override { return m_window.folderPath(); }
    qsizetype listCount() const override { return m_window.listCount(); }
    QString listName(qsizetype position) const override { return m_window.listName(position); }
    void readListName(qsizetype position, QString &name) const override
    {
        m_window.readListName(position, name);
    }
    bool isListNameExact(qsizetype position) const override
    {
        return m_window.isListNameExact(position);
    }
    void showMessage(const QString &text) override { m_recorder.message(text); }
    void setProgress(float) override {}
    void setBusy(bool) override {}
    void yieldOnce() override {}
    void refreshList() override {}

    RenameMode selectedMode() const override { return m_window.selectedMode(); }
    QString searchText() const override { return m_window.searchText(); }
    QString replacementText() const override { return m_window.replacementText(); }
    QString prefixText() const override { return m_window.prefixText(); }
    QString fillText() const override { return m_window.fillText(); }
    QString ownName() const override { return m_window.ownName(); }
    // The question is the real run's to ask: the preview shows what Yes would do.
    bool askYesNo(const QString &) override { return true; }

private:
    const RenameHost &m_window;
    PreviewRecorder &m_recorder;
};

class PreviewFiles final : public PredictedFiles
{
public:
    explicit PreviewFiles(PreviewRecorder &recorder) : m_recorder(recorder) {}
    void noteEntry(LogEntry kind, const QString &oldName, const QString &newName) override
    {
        m_recorder.entry(kind, oldName, newName);
    }

private:
    PreviewRecorder &m_recorder;
};

} // namespace

QString failingRenameText(const QString &newName)
{
    return newName + QStringLiteral("（改名会出错）");
}

QString hiddenNameText(const QString &newName)
{
    return newName + QStringLiteral("（会成为隐藏文件，不改名）");
}

RunPreview previewRun(const RenameHost &window)
{
    // Declared first, since the host and the files keep references to it and must not outlive it.
    PreviewRecorder recorder;
    PreviewHost host(window, recorder);
    PreviewFiles files(recorder);
    const RenameOutcome outcome = RenameFiles(host, systemEnvironment(files));
    return recorder.finish(outcome);
}
