// The machine facts of the run log on Windows: processor, memory, the Windows version code and the user's
// default locale name.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <bit>
#include <string>

#include "platform/system.h"

namespace platform {

namespace {

std::string Utf8(const wchar_t* text, int length) {
    if (length <= 0) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// RtlGetVersion reports the real version; GetVersionEx answers 6.2 to a program without a manifest.
bool WindowsVersion(DWORD& major, DWORD& minor) {
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return false;
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (rtlGetVersion == nullptr) return false;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (rtlGetVersion(&info) != 0) return false;
    major = info.dwMajorVersion;
    minor = info.dwMinorVersion;
    return true;
}

}  // namespace

std::string ProcessorName() {
    wchar_t name[256] = {};
    DWORD size = sizeof name;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                     L"ProcessorNameString", RRF_RT_REG_SZ, nullptr, name, &size) != ERROR_SUCCESS) {
        return {};
    }
    std::string text = Utf8(name, static_cast<int>(wcsnlen(name, 256)));
    const std::size_t start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

// Both counts come from the processor masks, so at most 64 (the processors of one group).
int ProcessorCount() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || system == 0) return 1;
    return std::popcount(static_cast<std::uint64_t>(system));
}

int AvailableProcessorCount() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0)
        return ProcessorCount();
    return std::popcount(static_cast<std::uint64_t>(process));
}

std::uint64_t TotalPhysicalMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}

std::uint64_t FreePhysicalMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullAvailPhys : 0;
}

std::string OperatingSystemVersion() {
    DWORD major = 0;
    DWORD minor = 0;
    if (!WindowsVersion(major, minor)) return {};
    return "Windows " + std::to_string(major) + "." + std::to_string(minor);
}

// Major version times 100 plus the minor version: 601 is Windows 7, 1000 is Windows 10 and 11.
int OperatingSystemCode() {
    DWORD major = 0;
    DWORD minor = 0;
    if (!WindowsVersion(major, minor)) return 0;
    return static_cast<int>(major * 100 + minor);
}

// The user's default locale name, such as "de-DE" (the language code turns "-" into "_").
std::string LocaleName() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const int length = GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    return length > 1 ? Utf8(name, length - 1) : std::string();
}

}  // namespace platform
