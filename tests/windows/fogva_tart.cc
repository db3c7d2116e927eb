// A test helper for Windows: holds the file named by its argument open, as a
// spreadsheet does, letting others read it but neither write, replace nor
// delete it. Writes "ready" once it holds the file and lets go of it when its
// standard input ends.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  HANDLE h = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  std::puts("ready");
  std::fflush(stdout);
  char c;
  DWORD n;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &n, nullptr) && n == 1) {
  }
  CloseHandle(h);
  return 0;
}
