#include "ui/messageservice.h"

#include "ui/apptitle.h"
#include "ui/pushbutton.h"
#include "platform/terminal.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The buttons' texts as the Chinese interface names them, also where Qt's own translation
// is missing: a box must never ask in English. Spoken without the access key ("是").
void nameButtons(QMessageBox &box)
{
    const struct
    {
        QMessageBox::StandardButton button;
        QString text;
    } names[] = {{QMessageBox::Ok, u"确定"_s},
                 {QMessageBox::Yes, u"是(&Y)"_s},
                 {QMessageBox::No, u"否(&N)"_s}};
    for (const auto &name : names) {
        if (QAbstractButton *button = box.button(name.button)) {
            button->setText(name.text);
            button->setAccessibleName(spokenCaption(name.text));
        }
    }
}

// A box over a window that a run has disabled would come up disabled with it; a box is a
// window of its own and takes input while its owner does not.
std::unique_ptr<QMessageBox> prepared(std::unique_ptr<QMessageBox> box)
{
    box->setWindowModality(Qt::ApplicationModal);
    box->setEnabled(true);
    nameButtons(*box);
    return box;
}

// A run shows its hourglass over the whole application; a box waiting for the user shows the
// normal pointer while it is up.
int runWithNormalPointer(QMessageBox &box)
{
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    return answer;
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(QWidget *parent, const QString &text)
{
    auto box = prepared(std::make_unique<QMessageBox>(
        QMessageBox::Information, applicationTitle(), text, QMessageBox::Ok, parent));
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

std::unique_ptr<QMessageBox> makeQuestionBox(QWidget *parent, const QString &text)
{
    auto box = prepared(std::make_unique<QMessageBox>(QMessageBox::Question, applicationTitle(),
                                                      text, QMessageBox::Yes | QMessageBox::No,
                                                      parent));
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

std::unique_ptr<QMessageBox> makeRefusalBox(QWidget *parent, const QString &text)
{
    auto box = makeMessageBox(parent, text);
    // A folder of thousands of colliding files would otherwise take thousands of presses.
    box->setCheckBox(new QCheckBox(u"本次改名不再提示"_s, box.get()));
    return box;
}

void MessageBoxService::showMessage(QWidget *parent, const QString &text)
{
    runWithNormalPointer(*makeMessageBox(parent, text));
}

bool MessageBoxService::askYesNo(QWidget *parent, const QString &text)
{
    return runWithNormalPointer(*makeQuestionBox(parent, text)) == QMessageBox::Yes;
}

bool MessageBoxService::showRefusal(QWidget *parent, const QString &text)
{
    const auto box = makeRefusalBox(parent, text);
    runWithNormalPointer(*box);
    return box->checkBox()->isChecked();
}

void MessageBoxService::endProgram(const QString &text, int exitStatus)
{
    writeText(StandardStream::Error, text + u'\n');
    QCoreApplication::exit(exitStatus);
}
