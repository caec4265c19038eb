#pragma once
// The command line's dry run: every rename the run would make printed as "OLD -> NEW", and one
// that would fail as "OLD -> NEW (would fail)".

#include "app/console.h"
#include "engine/predictedfiles.h"

class PrintedPrediction final : public PredictedFiles
{
public:
    explicit PrintedPrediction(Console &console) : m_console(console) {}

    void noteEntry(LogEntry kind, const QString &oldName, const QString &newName) override
    {
        // Refusals show their message through the host already.
        if (kind == LogEntry::Renamed)
            m_console.line(oldName + QStringLiteral(" -> ") + newName);
        else if (kind == LogEntry::Failed)
            m_console.line(oldName + QStringLiteral(" -> ") + newName
                           + QStringLiteral(" (would fail)"));
    }

private:
    Console &m_console;
};
