/* The physical floor of a rename run: only what the job itself needs of the machine. One
 * readdir pass over the folder keeping the names that end in ".JPG" (any case), one sort, then
 * per file one renameat2(RENAME_NOREPLACE) relative to the folder's descriptor and one write()
 * of one log line. New names are built in place with no more work than the mode asks.
 *
 *   floor FOLDER replace FIND REPLACEMENT   every occurrence of FIND (ASCII, any case)
 *   floor FOLDER number PREFIX              PREFIX and an equal-width number from 0
 *   floor FOLDER fill CHARACTER             padded at the start to the longest name
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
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

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: floor FOLDER (replace FIND REPLACEMENT | number PREFIX | fill C)\n");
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
