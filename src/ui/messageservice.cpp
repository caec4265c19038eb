#include "ui/messageservice.h"

#include "ui/apptitle.h"
#include "ui/pushbutton.h"
#include "platform/terminal.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTranslator>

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

// The details button names itself through Qt's translation, again on each click, and would
// speak English where that translation is missing.
class DetailsButtonTexts final : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "QMessageBox") != 0)
            return {};
        if (qstrcmp(source, "Show Details...") == 0)
            return u"显示详情..."_s;
        if (qstrcmp(source, "Hide Details...") == 0)
            return u"隐藏详情..."_s;
        return {};
    }
};

// A box over a window that a run has disabled would come up disabled with it; a box is a
// window of its own and takes input while its owner does not.
std::unique_ptr<QMessageBox> prepared(std::unique_ptr<QMessageBox> box)
{
    box->setWindowModality(Qt::ApplicationModal);
    box->setEnabled(true);
    nameButtons(*box);
    return box;
}

// While it lives, the box takes only keys first pressed while it is up. A key held down from
// before (Enter on the action button that started the run) repeats into the box, and would
// answer it, and every box after it, unseen.
class FreshKeysOnly final : public QObject
{
public:
    explicit FreshKeysOnly(const QMessageBox &box) : m_box(box) { qApp->installEventFilter(this); }
    ~FreshKeysOnly() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease
            && type != QEvent::ShortcutOverride)
            return false;
        if (!watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != &m_box)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (m_pressedHere.contains(key->key())) {
            if (type == QEvent::KeyRelease && !key->isAutoRepeat())
                m_pressedHere.remove(key->key());
            return false;
        }
        if (type == QEvent::KeyRelease)
            return true; // pressed before the box came up
        if (!key->isAutoRepeat()) {
            if (type == QEvent::KeyPress)
                m_pressedHere.insert(key->key());
            return false;
        }
        // Held from before: neither a key press nor an access key's shortcut.
        event->accept();
        return true;
    }

private:
    const QMessageBox &m_box;
    QSet<int> m_pressedHere;
};

// A run shows its hourglass over the whole application; a box waiting for the user shows the
// normal pointer while it is up.
int runWithNormalPointer(QMessageBox &box)
{
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const FreshKeysOnly freshKeys(box);
    const int answer = box.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    return answer;
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(QWidget *parent, const QString &text,
                                            const QString &details)
{
    auto box = prepared(std::make_unique<QMessageBox>(
        QMessageBox::Information, applicationTitle(), text, QMessageBox::Ok, parent));
    box->setDefaultButton(QMessageBox::Ok);
    if (!details.isEmpty()) {
        // The box's own, so that it is taken out with the box.
        QCoreApplication::installTranslator(new DetailsButtonTexts(box.get()));
        box->setDetailedText(details);
    }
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

void MessageBoxService::showDetailedMessage(QWidget *parent, const QString &text,
                                            const QString &details)
{
    runWithNormalPointer(*makeMessageBox(parent, text, details));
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
