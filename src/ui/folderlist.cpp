#include "ui/folderlist.h"

#include "pane/filesnapshot.h"
#include "pane/folderpath.h"
#include "platform/files.h"
#include "platform/folderlisting.h"

#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

constexpr int pathRole = Qt::UserRole;

QString indented(const QString &name, qsizetype depth)
{
    return QString(depth * 2, u' ') + name;
}

} // namespace

FolderList::FolderList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemActivated, this, &FolderList::open);
}

void FolderList::setCurrentFolder(const QString &folder)
{
    const QString path = toFolderPath(folder);
    const bool changed = path != m_folder;
    m_folder = path;
    fill();
    if (changed)
        emit folderChanged(m_folder);
    m_listing.reset(); // taken, or not wanted
}

void FolderList::open(QListWidgetItem *item)
{
    const QString target = item->data(pathRole).toString();
    // A folder removed or made unreadable since the list was read stays closed; the list is
    // read again so that it shows what is there now.
    if (canReadFolder(target))
        setCurrentFolder(target);
    else
        fill();
    m_listing.reset();
}

void FolderList::fill()
{
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);

    QString path = u"/"_s;
    auto addLine = [&](const QString &text, const QString &target, const QIcon &icon) {
        auto *line = new QListWidgetItem(icon, text, this);
        line->setData(pathRole, target);
        line->setToolTip(target);
        return line;
    };
    QListWidgetItem *current = addLine(u"/"_s, path, openIcon);
    const QStringList parts = m_folder.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype depth = 0; depth < parts.size(); ++depth) {
        path = joinPath(path, parts[depth]);
        current = addLine(indented(parts[depth], depth + 1), path, openIcon);
    }
    m_listing.reset();
    if (auto listing = readFolder(m_folder)) {
        QStringList subfolders = listing->subfolders;
        sortByLocale(subfolders);
        for (const QString &name : std::as_const(subfolders))
            addLine(indented(name, parts.size() + 1), joinPath(m_folder, name), closedIcon);
        m_listing = std::move(*listing);
    }
    setCurrentItem(current);
    scrollToItem(current);
}
