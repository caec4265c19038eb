#pragma once
// What a list run reads from the window beyond what every run needs (engine/runhost.h).

#include "engine/runhost.h"

class ListHost : public virtual RunHost
{
public:
    virtual QString listFileName() const = 0; // txtName
    virtual bool withExtension() const = 0;   // optPostfix selected
    virtual QString patternText() const = 0;  // comPostfix
    // A modal question (question icon, Yes and No, No the default); true for Yes.
    virtual bool askYesNo(const QString &text) = 0;
};
