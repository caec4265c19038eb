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
        // The other refusals show their message through the host already.
        if (kind == LogEntry::Renamed)
            m_console.line(oldName + QStringLiteral(" -> ") + newName);
        else if (kind == LogEntry::Failed)
            m_console.line(oldName + QStringLiteral(" -> ") + newName
                           + QStringLiteral(" (would fail)"));
        else if (kind == LogEntry::Hidden)
            m_console.line(oldName + QStringLiteral(" -> ") + newName
                           + QStringLiteral(" (hidden name, refused)"));
    }

private:
    Console &m_console;
};
