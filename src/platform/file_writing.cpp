// Writing an open file through its C stream: the same on every system once the file is created.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace platform {

bool IsFileOpen(const File& file) {
    return file.stream != nullptr;
}

bool WriteToFile(File& file, const void* data, std::size_t size) {
    if (file.stream == nullptr) return false;
    if (size == 0) return true;
    return std::fwrite(data, 1, size, file.stream) == size;
}

bool WriteToFile(File& file, std::string_view text) {
    return WriteToFile(file, text.data(), text.size());
}

bool CloseFile(File& file) {
    if (file.stream == nullptr) return true;
    bool ok = std::fflush(file.stream) == 0;
    ok = std::fclose(file.stream) == 0 && ok;
    file.stream = nullptr;
    return ok;
}

bool WriteWholeFile(const std::string& path, const void* data, std::size_t size, CreateMode mode) {
    File file;
    if (!CreateNewFile(file, path, mode)) return false;
    bool written = WriteToFile(file, data, size);
    return CloseFile(file) && written;
}

}  // namespace platform
