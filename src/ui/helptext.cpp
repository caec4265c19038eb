/*
 * Builds the help page as one fixed text in which only the version number is filled in at run
 * time. MainWindow shows it in a read-only text box.
 */
#include "ui/helptext.h"

#include "programversion.h"

using namespace Qt::StringLiterals;

QString helpText()
{
    // The compiler joins these adjacent literals into one, so each line must bring its own \r\n;
    // the _s on the last makes the whole a QString.
    return
        u"一、功能：\r\n"
        u"对同一文件夹内的大批量的文件进行一次性改名。\r\n"
        u"二、改名方式：\r\n"
        u"1.将所有文件名内的某种统一字符串进行替换(上栏内字符替换为下栏)，比如，有autocad.JPG和Imagecad.JPG等文件，可以一次性将其中\"cad\"改为\"nuv\"；\r\n"
        u"2.设定某字符为文件名词头，将所有文件顺序编号作为文件名字，且文件名同长(加词头对文件顺序编号)，比如，nuv000.txt、nuv001.txt、nuv002.txt等；\r\n"
        u"3.在名字开始处，用给定的字符，将所有文件名按名字最长的补齐(用以下字符补齐文件名)，比如，1.txt、67.txt、126.txt改为001.txt、067.txt、126.txt。\r\n"
        u"三、清单文件：\r\n"
        u"对于大量的文件，可以建立一个类似清单的目录文件，便于管理、检索。\r\n"
        u"四、操作步骤：\r\n"
        u"1.选择需要修改文件名的文件夹；\r\n"
        u"2.选择需要修改的文件类型；\r\n"
        u"3.选中某种改名方式；\r\n"
        u"4.输入改名规则，确认改名。\r\n"
        u"五、注意事项：\r\n"
        u"1.文件类型不可修改；\r\n"
        u"2.文件名字不可出现非法字符(软件提示)；\r\n"
        u"3.文件夹内符合条件的文件全部改名；\r\n"
        u"4.子文件夹内文件名字不会改动；\r\n"
        u"5.顺序编号改名时，按原文件排名次序进行；\r\n"
        u"6.目标文件夹内自动生成日记文件QuillmarkLog.txt，记录改名历史；\r\n"
        u"7.改名不可恢复；\r\n"
        u"六、版本：\r\n"
        u"Quillmark v"_s + programVersion() + u"。\r\n"_s;
}
