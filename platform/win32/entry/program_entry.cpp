// wWinMain on Windows: the arguments as the system splits the command line.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/program_entry.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::u16string> arguments;
    for (int i = 1; words != nullptr && i < count; ++i) {
        arguments.emplace_back(reinterpret_cast<const char16_t*>(words[i]));
    }
    if (words != nullptr) LocalFree(words);
    return programMain(arguments);
}
