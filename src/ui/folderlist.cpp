/*
 * Shows a folder's path and its subfolders as lines that carry their target path and level in item
 * data roles. Opening a line goes through open() to setCurrentFolder(), which refills the list and
 * then reports folderChanged. The reading made by fill() waits in m_listing during that signal, so
 * that a slot can take it, and is dropped afterwards.
 */
#include "ui/folderlist.h"

#include "engine/errortext.h"
#include "pane/filesnapshot.h"
#include "pane/folderpath.h"
#include "platform/folderlisting.h"

#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int pathRole = Qt::UserRole;
constexpr int levelRole = Qt::UserRole + 1;

constexpr int indentStep = 6;
// Six levels deep the indent stops growing: the list is narrow, and the name matters more.
constexpr int indentLevels = 6;

// Draws each line moved right by its level's indent.
class IndentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem moved = option;
        // Only the left edge moves; the right one stays, so a deeper line has less room and its
        // name is elided sooner.
        moved.rect.setLeft(option.rect.left() + FolderList::indentOf(index.data(levelRole).toInt()));
        QStyledItemDelegate::paint(painter, moved, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += FolderList::indentOf(index.data(levelRole).toInt());
        return size;
    }
};

} // namespace

FolderList::FolderList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new IndentDelegate(this));
    // A name too long for the list ends in "…"; its tooltip holds the full path.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    connect(this, &QListWidget::itemActivated, this, &FolderList::open);
}

int FolderList::levelOf(const QListWidgetItem *line)
{
    return line->data(levelRole).toInt();
}

int FolderList::indentOf(int level)
{
    // Level 1 gives 0 pixels, level 2 gives 6 and level 7 gives 36; level 8 and deeper are clamped
    // to 36 as well.
    return std::clamp(level - 1, 0, indentLevels) * indentStep;
}

void FolderList::setCurrentFolder(const QString &folder)
{
    // Compared and stored in the one folder path format, so another spelling of the shown folder
    // that converts to the same path reports no change. The list is still read again in that case.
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
    // Copied out first: setCurrentFolder() refills the list, and clear() deletes the item.
    const QString target = item->data(pathRole).toString();
    // A folder removed or made unreadable since the list was read does not open; the list
    // stays where the user is.
    if (!canReadFolder(target)) {
        // The second attempt supplies the error to report; if it succeeds after all, the folder
        // opens.
        if (const auto reading = readFolder(target); !reading) {
            emit openRefused(target, reading.error());
            return;
        }
    }
    setCurrentFolder(target);
    m_listing.reset();
}

void FolderList::fill()
{
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);

    QString path = folderRoot(m_folder);
    auto addLine = [&](const QString &name, const QString &target, int level, const QIcon &icon) {
        auto *line = new QListWidgetItem(icon, name, this);
        line->setData(pathRole, target);
        line->setData(levelRole, level);
        line->setData(Qt::AccessibleTextRole, name + u"，第"_s + QString::number(level) + u"级"_s);
        line->setToolTip(target);
        return line;
    };
    QListWidgetItem *current = addLine(path, path, 1, openIcon);
    // With two folders below the root, the path lines get levels 1, 2 and 3, and the subfolders
    // get parts.size() + 2 = 4.
    const QStringList parts = foldersBelowRoot(m_folder);
    for (qsizetype depth = 0; depth < parts.size(); ++depth) {
        path = joinPath(path, parts[depth]);
        current = addLine(parts[depth], path, int(depth) + 2, openIcon);
    }
    m_listing.reset();
    if (auto listing = readFolder(m_folder)) {
        // A copy is sorted, so the listing itself moves into m_listing in the order it was read.
        QStringList subfolders = listing->subfolders;
        sortByLocale(subfolders);
        for (const QString &name : std::as_const(subfolders))
            addLine(name, joinPath(m_folder, name), int(parts.size()) + 2, closedIcon);
        m_listing = std::move(*listing);
    }
    setCurrentItem(current);
    scrollToItem(current);
}

QString folderUnopenableMessage(const QString &folder, SystemError error)
{
    return u"无法打开文件夹 "_s + folder + u"（"_s + describeSystemError(error) + u"）。"_s;
}
