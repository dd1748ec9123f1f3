// kelt-cli on Windows: the arguments as UTF-8, whatever the code page, and
// the standard streams carrying bytes as they are, so that a document is
// the same file on every system, whether written with -o or to standard
// output. Everything else is in kelt_cli_lib.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <iostream>

#include "cli/Commands.hpp"

namespace {

std::string Utf8(const wchar_t* wide) {
    const int length = static_cast<int>(std::wcslen(wide));
    if (length == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide, length, out.data(), n, nullptr, nullptr);
    return out;
}

UINT consoleOutput = 0;
void RestoreConsole() { SetConsoleOutputCP(consoleOutput); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(Utf8(argv[i]));
    // Without this, every "\n" written would become "\r\n", and a document
    // read from standard input would end at the first Ctrl-Z byte.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    // A console shows the UTF-8 of the diff's arrows and of names as text;
    // it is given back its own code page on the way out.
    consoleOutput = GetConsoleOutputCP();
    if (consoleOutput != 0 && consoleOutput != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) std::atexit(RestoreConsole);
    return kelt::cli::RunCli(args, std::cout, std::cerr);
}
