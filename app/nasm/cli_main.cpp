// pellicor-inline: the command-line converter as its own small program.
#include "app/nasm/nasm_cli.h"

int main(int argc, char** argv) {
    return nasm::RunNasmCommandLine(argc, argv);
}
