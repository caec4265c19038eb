<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CommandLine</name>
    <message>
        <source>give only one of --replace, --number and --fill</source>
        <translation>--replace、--number 和 --fill 只能给出一个</translation>
    </message>
    <message>
        <source>PATTERN</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>FIND REPLACEMENT</source>
        <translation>查找文字 替换文字</translation>
    </message>
    <message>
        <source>replaces FIND by REPLACEMENT in the base names</source>
        <translation>把主文件名中的查找文字替换为替换文字</translation>
    </message>
    <message>
        <source>PREFIX</source>
        <translation>词头</translation>
    </message>
    <message>
        <source>names the files PREFIX and an equal-width number from 0</source>
        <translation>把文件命名为词头加上从 0 起的等宽编号</translation>
    </message>
    <message>
        <source>CHARACTER</source>
        <translation>字符</translation>
    </message>
    <message>
        <source>pads the names at their start with CHARACTER to the
longest name</source>
        <translation>在文件名前用该字符补齐到最长文件名的长度</translation>
    </message>
    <message>
        <source>touches nothing; prints &quot;OLD -&gt; NEW&quot; for every rename
the run would make, and every message it would show</source>
        <translation>不做任何改动；为将要进行的每个改名输出“原名 -&gt; 新名”，
并输出将会显示的每条消息</translation>
    </message>
    <message>
        <source>touches nothing; prints &quot;NEW -&gt; OLD&quot; for every file it
would rename back, and every message it would show</source>
        <translation>不做任何改动；为要改回原名的每个文件输出“新名 -&gt; 原名”，
并输出将会显示的每条消息</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>entries without their extensions</source>
        <translation>清单中的文件名不带扩展名</translation>
    </message>
    <message>
        <source>answers Yes when the list file exists (otherwise No:
nothing written)</source>
        <translation>清单文件已存在时回答“是”（否则回答“否”，
不写入任何内容）</translation>
    </message>
    <message>
        <source>renames every file of FOLDER that PATTERN selects, as the window&apos;s
rename tab does:</source>
        <translation>按窗口“改名”页的做法，为文件夹中模式选中的每个文件改名：</translation>
    </message>
    <message>
        <source>give one of --replace, --number and --fill</source>
        <translation>请给出 --replace、--number 或 --fill 之一</translation>
    </message>
    <message>
        <source>FOLDER [-n|--dry-run]</source>
        <translation>文件夹 [-n|--dry-run]</translation>
    </message>
    <message>
        <source>renames back what the last rename run in FOLDER renamed, by its log</source>
        <translation>按改名日志，把文件夹中上一次改名改过的文件改回原名</translation>
    </message>
    <message>
        <source>writes the list file NAME (&quot;.txt&quot; added unless present) into FOLDER</source>
        <translation>在文件夹中写入文件清单“名称”（不以 .txt 结尾时加上 .txt）</translation>
    </message>
    <message>
        <source>--name is missing</source>
        <translation>缺少 --name</translation>
    </message>
    <message>
        <source>PATTERN defaults to &quot;%1&quot;; several patterns are separated by &quot;;&quot;.</source>
        <translation>模式默认为“%1”；多个模式之间用“;”分隔。</translation>
    </message>
    <message>
        <source>Messages go to standard error, one line each; standard output holds only the
lines of a dry run. Exit status: 0 done; 1 stopped by a check, by the answer No,
with nothing to undo or by another run in the folder, nothing changed; 2 usage
error; 3 some file refused, failed or left alone, the rename log or the list
file could not be read or written; 4 the window could not start.</source>
        <translation>消息写到标准错误，每条一行；标准输出只有试运行的各行。退出状态：0 完成；
1 被检查、回答“否”、没有可撤销的改名或文件夹中的另一个改名所停止，未做任何
改动；2 用法错误；3 有文件被拒绝、失败或未恢复，或改名日志、清单文件无法读写；
4 窗口无法启动。</translation>
    </message>
    <message>
        <source>128+N: a rename or an undo stopped by signal N; every rename it made
is in the log.</source>
        <translation>128+N：改名或撤销因信号 N 而停止，已做的每个改名都已记入日志。</translation>
    </message>
    <message>
        <source>answers Yes when the rename log cannot hold some file's
name (otherwise No: nothing renamed)</source>
        <translation>改名日志无法写入某些文件的原名时回答“是”（否则回答“否”，
不改名任何文件）</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>用法：</translation>
    </message>
    <message>
        <source>[FOLDER | FILE]  open the window, on FOLDER or on FILE&apos;s folder</source>
        <translation>[文件夹 | 文件]  打开窗口，打开该文件夹或该文件所在的文件夹</translation>
    </message>
    <message>
        <source>[COMMAND]</source>
        <translation>[命令]</translation>
    </message>
    <message>
        <source>Try &apos;quillmark --help&apos;.</source>
        <translation>请执行“quillmark --help”查看用法。</translation>
    </message>
    <message>
        <source>no such folder</source>
        <translation>文件夹不存在</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>路径中有一项不是文件夹</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>没有权限</translation>
    </message>
    <message>
        <source>cannot be read (system error %1)</source>
        <translation>无法读取（系统错误 %1）</translation>
    </message>
    <message>
        <source>FOLDER %1: %2</source>
        <translation>文件夹 %1：%2</translation>
    </message>
    <message>
        <source>unknown option %1 for %2</source>
        <translation>%2 没有选项 %1</translation>
    </message>
    <message>
        <source>%1 given twice</source>
        <translation>%1 给出了两次</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 不带值</translation>
    </message>
    <message>
        <source>%1 needs %2</source>
        <translation>%1 需要%2</translation>
    </message>
    <message>
        <source>FOLDER is missing</source>
        <translation>缺少文件夹</translation>
    </message>
    <message>
        <source>give exactly one FOLDER</source>
        <translation>只能给出一个文件夹</translation>
    </message>
    <message>
        <source>FOLDER is empty</source>
        <translation>文件夹参数为空</translation>
    </message>
    <message>
        <source>%1 takes no arguments</source>
        <translation>%1 不带参数</translation>
    </message>
    <message>
        <source>%1 takes one COMMAND at most</source>
        <translation>%1 最多带一个命令</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>未知命令 %1</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>未知选项 %1</translation>
    </message>
    <message>
        <source>the path holds bytes the locale&apos;s character set cannot read</source>
        <translation>路径含有无法识别的字符</translation>
    </message>
    <message>
        <source>ORDER</source>
        <translation>顺序</translation>
    </message>
    <message>
        <source>takes the files in ORDER: name (the default), taken (the
time each photo was taken, else its last change) or
modified (the time each file was last changed)</source>
        <translation>按此顺序处理文件：name（按文件名，默认）、
taken（照片的拍摄时间，没有时按最后修改时间）
或 modified（文件的最后修改时间）</translation>
    </message>
    <message>
        <source>--order takes name, taken or modified, not %1</source>
        <translation>--order 只能是 name、taken 或 modified，不能是 %1</translation>
    </message>
    <message>
        <source>FOLDER [--pattern PATTERN] [--order ORDER]
(--replace FIND REPLACEMENT | --number PREFIX |
 --fill CHARACTER) [-n|--dry-run] [--yes]</source>
        <translation>文件夹 [--pattern 模式] [--order 顺序]
(--replace 查找文字 替换文字 | --number 词头 |
 --fill 字符) [-n|--dry-run] [--yes]</translation>
    </message>
    <message>
        <source>FOLDER [--pattern PATTERN] [--order ORDER] --name NAME
[--no-extension] [--overwrite]</source>
        <translation>文件夹 [--pattern 模式] [--order 顺序] --name 名称
[--no-extension] [--overwrite]</translation>
    </message>
</context>
<context>
    <name>WindowModule</name>
    <message>
        <source>no display found; start it inside a desktop session or under a virtual display, e.g. xvfb-run %1 (the commands need none: %1 --help)</source>
        <translation>找不到显示；请在桌面会话中启动窗口，或在虚拟显示下启动，例如 xvfb-run %1（命令行的命令不需要显示：%1 --help）</translation>
    </message>
</context>
</TS>
