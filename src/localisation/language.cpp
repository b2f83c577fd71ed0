// Discovery and loading of language packs from a folder or a data pack archive.
#include "localisation/language.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "archive/data_pack.h"
#include "platform/system.h"
#include "settings/text_format.h"

namespace localisation {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".language";

// Limits far above any real pack (the largest is about 10 KiB, its longest line under 1 KiB): a pack
// beyond them is refused like a damaged one, so a hostile file costs neither memory nor time.
constexpr std::int64_t kLargestPack = 1 << 20;
constexpr std::size_t kLongestLine = 4096;

bool HasOverlongLine(std::string_view bytes) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        if (end - start > kLongestLine) return true;
        start = end + 1;
    }
    return false;
}

std::optional<std::string> WithinLimits(std::string bytes) {
    if (HasOverlongLine(bytes)) return std::nullopt;
    return bytes;
}

// A regular file's bytes; nothing for a folder, a pipe, a file that cannot be read or one beyond the limits.
std::optional<std::string> ReadPackFile(const fs::path& path) {
    if (platform::FileSize(path.string()) > kLargestPack) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadWholeFile(path.string(), bytes)) return std::nullopt;
    return WithinLimits(std::string(bytes.begin(), bytes.end()));
}

// The unpacked size of the first entry of that name, 0 when there is none.
std::uint64_t EntrySize(archive::DataPack& pack, const std::string& entryName) {
    if (!archive::BeginEntryScan(pack)) return 0;
    while (archive::NextEntry(pack)) {
        const archive::PackEntry* entry = archive::CurrentEntry(pack);
        if (entry && entry->name == entryName) return entry->unpackedSize;
    }
    return 0;
}

// One pack's bytes out of an open archive, parsed from memory rather than through a temporary file.
std::optional<std::string> ReadPackEntry(archive::DataPack& pack, const std::string& entryName) {
    const std::uint64_t size = EntrySize(pack, entryName);
    if (size == 0 || size > static_cast<std::uint64_t>(kLargestPack)) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (archive::ReadEntry(pack, entryName, bytes.data(), size) != size) return std::nullopt;
    return WithinLimits(std::move(bytes));
}

void AddToCatalogue(Localisation& localisation, const std::string& code, std::string_view bytes) {
    const settings::TextDocument document = settings::ParseTextDocument(bytes);
    const settings::TextGroup* group = settings::FindGroup(document, "LANGUAGE FILE");
    auto value = [group](std::string_view key) {
        const settings::TextKey* found = group ? settings::FindKey(*group, key) : nullptr;
        return found ? found->value : std::string();
    };
    LanguageInfo info;
    info.name = value("tLangFileNAME");
    info.code = code;
    info.version = value("tLangFileVERSION");
    info.date = value("tLangFileDATE");
    info.author = value("tLangFileAUTHOR");
    info.languageId = value("tLangFileLANGID");
    info.software = value("tLangFileSOFTWARE");
    localisation.languageCatalogue[info.name] = info;
}

bool IsNonEmptyFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && fs::file_size(path, error) > 0 && !error;
}

}  // namespace

std::string LookupText(const Localisation& localisation, std::string_view key) {
    const auto found = localisation.textTable.find(std::string(key));
    return found == localisation.textTable.end() ? std::string() : found->second;
}

std::string SystemLanguageCode(std::string_view localeName) {
    // POSIX locales carry an encoding and modifier ("de_DE.UTF-8@euro"); "C" and "POSIX" name no language.
    localeName = localeName.substr(0, localeName.find_first_of(".@"));
    if (localeName == "C" || localeName == "POSIX") return {};
    std::string code(localeName);
    std::replace(code.begin(), code.end(), '-', '_');
    return code;
}

bool DiscoverLanguages(Localisation& localisation, const std::string& sourcePath) {
    std::error_code error;
    const fs::path source(sourcePath);
    if (fs::is_directory(source, error)) {
        // Files matching "*.language" in name order; ReadPackFile skips folders and other non-files.
        for (const platform::FolderEntry& entry : platform::ListFolder(sourcePath + "/", "*.language")) {
            if (entry.isFolder || entry.name.size() <= kExtension.size()) continue;
            const std::optional<std::string> bytes = ReadPackFile(source / entry.name);
            if (bytes) {
                AddToCatalogue(localisation, entry.name.substr(0, entry.name.size() - kExtension.size()), *bytes);
            }
        }
    } else if (IsNonEmptyFile(source)) {
        archive::DataPack pack;
        if (archive::OpenDataPack(pack, sourcePath)) {
            std::vector<std::string> names;
            if (archive::BeginEntryScan(pack)) {
                while (archive::NextEntry(pack)) names.push_back(archive::CurrentEntryName(pack));
            }
            for (const std::string& name : names) {
                const std::size_t dot = name.rfind('.');
                if (dot == std::string::npos || name.substr(dot + 1) != "language") continue;
                const std::optional<std::string> bytes = ReadPackEntry(pack, name);
                if (bytes) AddToCatalogue(localisation, name.substr(0, dot), *bytes);
            }
            archive::CloseDataPack(pack);
        }
    } else {
        return false;
    }
    localisation.languageList.clear();
    for (const auto& [name, info] : localisation.languageCatalogue) {
        localisation.languageList.push_back({info.code, info.name});
    }
    return true;
}

bool LoadLanguage(Localisation& localisation, const std::string& sourcePath, const std::string& code) {
    std::error_code error;
    const std::string packName = code + std::string(kExtension);
    std::optional<std::string> bytes;
    if (fs::is_directory(sourcePath, error)) {
        bytes = ReadPackFile(fs::path(sourcePath) / packName);
    } else {
        archive::DataPack pack;
        if (!archive::OpenDataPack(pack, sourcePath)) return false;
        bytes = ReadPackEntry(pack, packName);
        archive::CloseDataPack(pack);
    }
    if (!bytes) return false;
    const settings::TextDocument document = settings::ParseTextDocument(*bytes);
    for (const settings::TextGroup& group : document.groups) {
        for (const settings::TextKey& key : group.keys) localisation.textTable[key.name] = key.value;
    }
    return true;
}

void PointListAtLanguage(Localisation& localisation, std::string_view code) {
    const int count = static_cast<int>(localisation.languageList.size());
    localisation.languageListCursor = count - 1;
    for (int i = 0; i < count; ++i) {
        if (localisation.languageList[static_cast<std::size_t>(i)].code == code) {
            localisation.languageListCursor = i;
            return;
        }
    }
}

}  // namespace localisation
