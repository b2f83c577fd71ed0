// A fresh private folder for one fuzz input, in memory where the system has /dev/shm; removed when the object
// goes.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace fuzz_support {

class TempFolder {
  public:
    explicit TempFolder(std::string_view prefix) {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const auto base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern + "/";
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, ending with "/".
    const std::string& Path() const { return path_; }

    // Writes a file in the folder and returns its path; aborts when the system refuses.
    std::string Write(std::string_view name, const void* data, std::size_t size) const {
        const std::string path = path_ + std::string(name);
        if (!platform::WriteWholeFile(path, data, size)) std::abort();
        return path;
    }

  private:
    std::string path_;
};

}  // namespace fuzz_support
