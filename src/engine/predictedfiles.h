#pragma once
// The files of a dry run: nothing is touched. Renames are predicted by the platform's own rules
// against the folder's real entries and the run's own earlier renames; the log takes every line
// and writes none. What the run would do reaches noteEntry, for the command line to print and
// the window to show.

#include "engine/namestates.h"
#include "engine/runfiles.h"

#include <QString>
#include <optional>

class PredictedFiles : public RunFiles
{
public:
    std::expected<void, SystemError> openLog(const QString &folder) override;
    // HeldElsewhere while another run holds the folder's log, as the real run would find it;
    // else Unsupported: a dry run holds no lock itself.
    LockResult lockLog() override;
    std::expected<void, SystemError> appendLog(const QByteArray &bytes) override;
    void closeLog() override {}
    RenameResult rename(const QString &from, const QString &to,
                        SystemError *why = nullptr) override;
    std::optional<bool> holdsFile(const QString &name) override;
    bool comparesNamesExactly() override { return m_listed; }

private:
    void useFolder(const QString &folder);
    bool isPresent(const QString &name) const;
    bool isChanged(const QString &name) const;

    QString m_folder;
    std::optional<RenamePredictor> m_predictor;
    // Where the folder's file system compares names exactly, its entries as the run starts
    // (ListedFile, ListedOther); elsewhere each name is asked of the file system as the run
    // reaches it. Over them, the names the run would have changed so far: Put where it would
    // have put an entry (the log, a new name), Freed where it would have freed one. Every
    // other name is as the folder holds it now.
    enum State : std::uint8_t { ListedFile = 1, ListedOther, Put, Freed };
    NameStates m_names;
    bool m_listed = false;
};
