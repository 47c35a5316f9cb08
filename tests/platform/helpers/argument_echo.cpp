// A child for the Windows process tests: prints each argument the C runtime split from its
// command line in brackets, and with "sleep" as its only argument waits a minute instead.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "sleep") == 0) {
        std::printf("sleeping\n");
        std::fflush(stdout);
        Sleep(60000);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "stderr") == 0) {
        std::printf("out1\n");
        std::fflush(stdout);
        std::fprintf(stderr, "err1\n");
        std::fflush(stderr);
        std::printf("out2\n");
        return 5;
    }
    for (int i = 1; i < argc; ++i) std::printf("[%s]", argv[i]);
    return 0;
}
