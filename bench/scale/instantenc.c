/* An encoder that answers at once: it creates the output file (the last argument) and writes the end
 * report "-1 0" to the progress channel on descriptor 3, as mp3enc does when a file is done. */
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 1;
    const int out = open(argv[argc - 1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0)
        return 1;
    close(out);
    static const char end[] = "-1 0\n";
    return write(3, end, strlen(end)) == (ssize_t)strlen(end) ? 0 : 1;
}
