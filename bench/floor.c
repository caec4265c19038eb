/* The physical floor of a rename run: only what the job itself needs of the machine. One
 * readdir pass over the folder keeping the names that end in ".JPG" (any case), one sort, then
 * per file one renameat2(RENAME_NOREPLACE) relative to the folder's descriptor and one write()
 * of one log line. New names are built in place with no more work than the mode asks.
 *
 *   floor FOLDER replace FIND REPLACEMENT   every occurrence of FIND (ASCII, any case)
 *   floor FOLDER number PREFIX              PREFIX and an equal-width number from 0
 *   floor FOLDER fill CHARACTER             padded at the start to the longest name
 *
 * And the floor of an undo of the last run:
 *
 *   floor FOLDER undo
 *
 * opens the folder and its log, reads the log, takes the renamed entries of its last block
 * (after its last header line; the log's fixed words in UTF-8 or in GBK), renames each new name
 * back to its old name newest first with renameat2(RENAME_NOREPLACE) relative to the folder,
 * and appends a header and one log line per file with one write() each.
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

static int byName(const void *a, const void *b)
{
    return strcmp(*(char *const *)a, *(char *const *)b);
}

static int listed(const char *name, size_t length)
{
    return name[0] != '.' && length > 4 && strcasecmp(name + length - 4, ".jpg") == 0;
}

/* name with every occurrence of find replaced, into out; returns the new length. */
static size_t replaced(const char *name, const char *find, const char *with, char *out)
{
    const size_t findLength = strlen(find), withLength = strlen(with);
    const char *dot = strrchr(name, '.');
    size_t n = 0;
    const char *p = name;
    while (p < dot) {
        if ((size_t)(dot - p) >= findLength && strncasecmp(p, find, findLength) == 0) {
            memcpy(out + n, with, withLength);
            n += withLength;
            p += findLength;
        } else {
            out[n++] = *p++;
        }
    }
    strcpy(out + n, dot);
    return n + strlen(dot);
}

/* The log's fixed words in the two code pages the benchmark writes it in. */
struct Words
{
    const char *separator, *renamed, *refused;
};
static const struct Words utf8Words = {"\xe6\x94\xb9\xe5\x90\x8d\xe4\xb8\xba", "\xef\xbc\x81",
                                       "\xe6\x9c\xaa\xe6\x89\xa7\xe8\xa1\x8c\xef\xbc\x81"};
static const struct Words gbkWords = {"\xb8\xc4\xc3\xfb\xce\xaa", "\xa3\xa1",
                                      "\xce\xb4\xd6\xb4\xd0\xd0\xa3\xa1"};

static int endsWith(const char *line, size_t length, const char *ending)
{
    const size_t n = strlen(ending);
    return length >= n && memcmp(line + length - n, ending, n) == 0;
}

static int undo(const char *folder)
{
    const int dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int log = dir < 0 ? -1
                            : openat(dir, "QuillmarkLog.txt",
                                     O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (log < 0 || fstat(log, &st) != 0) {
        perror(folder);
        return 1;
    }
    char *text = malloc((size_t)st.st_size + 1);
    size_t size = 0;
    for (ssize_t n; size < (size_t)st.st_size
                    && (n = pread(log, text + size, (size_t)st.st_size - size, (off_t)size)) > 0;)
        size += (size_t)n;
    /* The last header line: its line's end is " Quillmark Log:". */
    size_t blockStart = 0;
    for (size_t end = size; end > 0;) {
        size_t start = end - 1;
        while (start > 0 && text[start - 1] != '\n')
            --start;
        size_t length = end - start;
        while (length > 0 && (text[start + length - 1] == '\n' || text[start + length - 1] == '\r'))
            --length;
        if (endsWith(text + start, length, " Quillmark Log:")) {
            blockStart = end;
            break;
        }
        end = start;
    }
    const struct Words *words = memmem(text + blockStart, size - blockStart, gbkWords.separator, 6)
        ? &gbkWords
        : &utf8Words;
    const size_t separatorLength = strlen(words->separator);
    const size_t renamedLength = strlen(words->renamed);
    const char header[] = "2026/12/25 0:00:00 Quillmark Log:\r\n";
    if (write(log, header, sizeof header - 1) != (ssize_t)sizeof header - 1)
        perror("log");
    char line[8192];
    for (size_t end = size; end > blockStart;) {
        size_t start = end - 1;
        while (start > blockStart && text[start - 1] != '\n')
            --start;
        size_t length = end - start;
        end = start;
        while (length > 0 && (text[start + length - 1] == '\n' || text[start + length - 1] == '\r'))
            --length;
        char *entry = text + start;
        if (!endsWith(entry, length, words->renamed) || endsWith(entry, length, words->refused))
            continue;
        char *separator = memmem(entry, length, words->separator, separatorLength);
        if (!separator)
            continue;
        const size_t oldLength = (size_t)(separator - entry);
        const size_t newLength = length - renamedLength - oldLength - separatorLength;
        char *newName = separator + separatorLength;
        if (oldLength == newLength && memcmp(entry, newName, oldLength) == 0)
            continue;
        entry[oldLength] = '\0';
        newName[newLength] = '\0';
        renameat2(dir, newName, dir, entry, RENAME_NOREPLACE);
        size_t n = 0;
        memcpy(line + n, newName, newLength);
        n += newLength;
        memcpy(line + n, words->separator, separatorLength);
        n += separatorLength;
        memcpy(line + n, entry, oldLength);
        n += oldLength;
        memcpy(line + n, words->renamed, renamedLength);
        n += renamedLength;
        memcpy(line + n, "\r\n", 2);
        n += 2;
        if (write(log, line, n) != (ssize_t)n)
            perror("log");
    }
    free(text);
    close(log);
    close(dir);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[2], "undo") == 0)
        return undo(argv[1]);
    if (argc < 4) {
        fprintf(stderr, "usage: floor FOLDER (replace FIND REPLACEMENT | number PREFIX | fill C | undo)\n");
        return 2;
    }
    const char *mode = argv[2];
    const int dir = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *stream = dir < 0 ? NULL : fdopendir(dup(dir));
    if (!stream) {
        perror(argv[1]);
        return 1;
    }
    size_t count = 0, capacity = 1024, longest = 0;
    char **names = malloc(capacity * sizeof *names);
    struct dirent *entry;
    while ((entry = readdir(stream))) {
        const size_t length = strlen(entry->d_name);
        if (!listed(entry->d_name, length))
            continue;
        if (count == capacity)
            names = realloc(names, (capacity *= 2) * sizeof *names);
        names[count++] = strdup(entry->d_name);
        if (length > longest)
            longest = length;
    }
    closedir(stream);
    qsort(names, count, sizeof *names, byName);

    const int log = openat(dir, "QuillmarkLog.txt",
                           O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    int width = 1;
    for (size_t greatest = count ? count - 1 : 0; greatest >= 10; greatest /= 10)
        ++width;
    char to[4096], line[8192];
    for (size_t i = 0; i < count; ++i) {
        const char *from = names[i];
        const size_t fromLength = strlen(from);
        size_t toLength;
        if (strcmp(mode, "replace") == 0) {
            toLength = replaced(from, argv[3], argc > 4 ? argv[4] : "", to);
        } else if (strcmp(mode, "number") == 0) {
            toLength = (size_t)snprintf(to, sizeof to, "%s%0*zu%s", argv[3], width, i,
                                        strrchr(from, '.'));
        } else {
            const size_t pad = longest - fromLength;
            memset(to, argv[3][0], pad);
            memcpy(to + pad, from, fromLength + 1);
            toLength = longest;
        }
        if (toLength == fromLength && memcmp(to, from, fromLength) == 0)
            continue;
        const int renamed = renameat2(dir, from, dir, to, RENAME_NOREPLACE) == 0;
        /* old name, "改名为", new name, the entry's ending, CR LF */
        size_t n = 0;
        memcpy(line + n, from, fromLength);
        n += fromLength;
        memcpy(line + n, "\xe6\x94\xb9\xe5\x90\x8d\xe4\xb8\xba", 9);
        n += 9;
        memcpy(line + n, to, toLength);
        n += toLength;
        const char *ending = renamed ? "\xef\xbc\x81\r\n"
                                     : "\xef\xbc\x8c\xe5\x9b\xa0\xe9\x87\x8d\xe5\x90\x8d\xe6\x9c"
                                       "\xaa\xe6\x89\xa7\xe8\xa1\x8c\xef\xbc\x81\r\n";
        const size_t endingLength = strlen(ending);
        memcpy(line + n, ending, endingLength);
        n += endingLength;
        if (write(log, line, n) != (ssize_t)n)
            perror("log");
    }
    close(log);
    close(dir);
    return 0;
}
