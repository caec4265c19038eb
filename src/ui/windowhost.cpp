/*
 * Connects a run to the main window: its reads go to the controls and the file list, its messages
 * to the current message service. Progress, busy state and yielding meet in m_busy, which
 * showReading shares when the file list reports a reading. The file list must outlive the host, as
 * the destructor still calls it.
 */
#include "ui/windowhost.h"

#include "engine/programname.h"
#include "ui/filelistmodel.h"
#include "ui/messageservice.h"
#include "platform/session.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

#include <cmath>

WindowHost::WindowHost(const WindowControls &controls, MessageService &messages)
    : m_controls(controls), m_messages(&messages), m_busy(controls.window)
{
    // The callback captures this, so the destructor replaces it with an empty one; otherwise the
    // list could call a host that is gone.
    m_controls.files->setReadingProgress(
        [this](qsizetype done, qsizetype total) { showReading(done, total); });
}

WindowHost::~WindowHost() { m_controls.files->setReadingProgress({}); }

void WindowHost::showReading(qsizetype done, qsizetype total)
{
    // A short reading is over before it could be seen, and busy would drop the keys typed
    // into the pattern box meanwhile.
    constexpr qsizetype longReading = 100;
    if (total < longReading)
        return;
    if (done < total) {
        // Busy is taken only when nobody holds it, and m_busyForReading remembers that. A reading
        // that ends inside a run thus leaves the run's own busy state alone.
        if (!m_busy.isBusy()) {
            m_busy.setBusy(true);
            m_busyForReading = true;
        }
        // 50 of 200 shows as 25.
        setProgress(float(100.0 * double(done) / double(total)));
        return;
    }
    // Reached once done equals total, so a long reading must report its end for the bar to be
    // cleared and the window released.
    m_controls.proCourse->setValue(0);
    if (m_busyForReading) {
        m_busyForReading = false;
        m_busy.setBusy(false);
    }
}

QString WindowHost::folderPath() const { return m_controls.files->snapshot().folderPath(); }

qsizetype WindowHost::listCount() const { return m_controls.files->snapshot().count(); }

QString WindowHost::listName(qsizetype position) const
{
    return m_controls.files->snapshot().name(position);
}

void WindowHost::readListName(qsizetype position, QString &name) const
{
    m_controls.files->snapshot().readName(position, name);
}

bool WindowHost::isListNameExact(qsizetype position) const
{
    return m_controls.files->snapshot().isExact(position);
}

void WindowHost::showMessage(const QString &text)
{
    m_messages->showMessage(m_controls.window, text);
}

void WindowHost::showDetailedMessage(const QString &text, const QString &details)
{
    m_messages->showDetailedMessage(m_controls.window, text, details);
}

bool WindowHost::showRefusal(const QString &text)
{
    return m_messages->showRefusal(m_controls.window, text);
}

void WindowHost::showInterruption(const QString &text, int signalNumber)
{
    m_messages->endProgram(text, interruptedExitStatus(signalNumber));
}

void WindowHost::setProgress(float value)
{
    // Rounding NaN or an infinity gives no usable number, so such a value leaves the bar as it is.
    if (!std::isfinite(value))
        return;
    const int shown = int(std::lround(value));
    // Compared before the bar is set, since afterwards the two would be equal. 41.6 shows as 42; a
    // following 42.3 rounds to 42 too and counts as not moved.
    const bool moved = shown != m_controls.proCourse->value();
    m_controls.proCourse->setValue(shown);
    m_busy.keepAlive(moved);
}

void WindowHost::setBusy(bool busy) { m_busy.setBusy(busy); }

void WindowHost::yieldOnce() { m_busy.handlePending(); }

void WindowHost::refreshList() { m_controls.files->refresh(); }

RenameMode WindowHost::selectedMode() const
{
    if (m_controls.optPrefix->isChecked())
        return RenameMode::Numbering;
    if (m_controls.optFill->isChecked())
        return RenameMode::Fill;
    // The fallback: optReplace itself is not read, so this is also the answer when no mode button
    // is checked.
    return RenameMode::Replace;
}

QString WindowHost::searchText() const { return m_controls.txtReplaceS->text(); }
QString WindowHost::replacementText() const { return m_controls.txtReplaceT->text(); }
QString WindowHost::prefixText() const { return m_controls.txtPrefix->text(); }
QString WindowHost::fillText() const { return m_controls.txtFill->text(); }

QString WindowHost::ownName() const
{
    return programOwnName();
}

QString WindowHost::listFileName() const { return m_controls.txtName->text(); }
bool WindowHost::withExtension() const { return m_controls.optPostfix->isChecked(); }
QString WindowHost::patternText() const { return m_controls.comPostfix->currentText(); }

bool WindowHost::askYesNo(const QString &text)
{
    return m_messages->askYesNo(m_controls.window, text);
}
