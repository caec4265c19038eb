#pragma once
// The command line's dry run: every rename the run would make printed as "OLD -> NEW", one
// that would fail as "OLD -> NEW (would fail)", and a new name the system would hide as
// "OLD -> NEW (hidden name, refused)".

#include "app/console.h"
#include "engine/predictedfiles.h"

class PrintedPrediction final : public PredictedFiles
{
public:
    explicit PrintedPrediction(Console &console) : m_console(console) {}

    void noteEntry(LogEntry kind, const QString &oldName, const QString &newName) override
    {
        QLatin1StringView note;
        switch (kind) {
        case LogEntry::Renamed:
            break;
        case LogEntry::Failed:
            note = QLatin1StringView(" (would fail)");
            break;
        case LogEntry::Hidden:
            note = QLatin1StringView(" (hidden name, refused)");
            break;
        case LogEntry::Duplicate:
        case LogEntry::Illegal:
        case LogEntry::Undecodable:
            return; // their message is shown through the host already
        }
        m_console.line(asOneLine(oldName) + QLatin1StringView(" -> ") + asOneLine(newName) + note);
    }

private:
    Console &m_console;
};
