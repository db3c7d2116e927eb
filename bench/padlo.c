/* The true floor of a natjoin run: a program that maps the input file, writes
 * exactly natjoin's console report to standard output and natjoin's output
 * file, and does nothing else. The console report and the part of the output
 * file after the input's copy are made beforehand (by natjoin itself), so
 * this is the least that any program producing those bytes must do.
 *
 *   natjoin_padlo INPUT CONSOLE TAIL OUTPUT
 *
 * writes CONSOLE to standard output and INPUT followed by TAIL to OUTPUT. */
#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

static const char* map(const char* name, size_t* size) {
  int fd = open(name, O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return NULL;
  *size = (size_t)st.st_size;
  if (*size == 0) {
    close(fd);
    return "";
  }
  void* p = mmap(NULL, *size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  return p == MAP_FAILED ? NULL : (const char*)p;
}

static int write_all(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w <= 0) return -1;
    p += w;
    n -= (size_t)w;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: natjoin_padlo INPUT CONSOLE TAIL OUTPUT\n");
    return 2;
  }
  size_t n_in, n_console, n_tail;
  const char* in = map(argv[1], &n_in);
  const char* console = map(argv[2], &n_console);
  const char* tail = map(argv[3], &n_tail);
  if (in == NULL || console == NULL || tail == NULL) return 1;
  if (write_all(1, console, n_console) != 0) return 1;
  int out = open(argv[4], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (out < 0 || write_all(out, in, n_in) != 0 || write_all(out, tail, n_tail) != 0) return 1;
  return close(out) == 0 ? 0 : 1;
}
