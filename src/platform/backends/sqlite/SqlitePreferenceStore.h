#pragma once
// The preference store in an SQLite file: one table of keys, ints and strings kept as their own
// types. Reads come from memory (loaded at open); Save() writes the changed keys in one
// transaction, so a crash leaves either the old or the new values, never a mix.
// Opening never fails: a damaged file is moved aside and the game starts from defaults; a place
// that cannot hold the file leaves the store in memory only; a sound file that can be read but
// not written (a read-only folder) is read, with a warning that changes will not be kept.

#include "platform/prefs/PreferenceStore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <variant>

struct sqlite3;

namespace engine {

class SqlitePreferenceStore : public PreferenceStore {
public:
    // Opens the store in this file, making its directory when missing.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file);
    ~SqlitePreferenceStore() override;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    // False when nothing could be written (memory only, or the write failed: kept for the next try).
    bool Save() override;

    // False when the store runs in memory only, or only reads its file.
    bool IsPersistent() const { return Db != nullptr && !ReadOnly; }
    // True when the values came from a file that cannot be written; Save() keeps nothing then.
    bool IsReadOnly() const { return ReadOnly; }
    const std::filesystem::path& File() const { return Path; }

private:
    // A value of a type the game does not use (a real, a blob, an int out of range) reads as
    // the default, and is left as it is on disk.
    using Value = std::variant<std::monostate, int, std::string>;

    explicit SqlitePreferenceStore(std::filesystem::path file);
    enum class OpenResult { Ready, Damaged, Unavailable };
    OpenResult TryOpen();
    bool TryOpenReadOnly();
    OpenResult Inspect();
    bool Load();
    void Close();
    bool MoveAside();

    std::filesystem::path Path;
    sqlite3* Db = nullptr;
    bool ReadOnly = false;
    std::map<std::string, Value> Values;
    std::set<std::string> Changed;
};

} // namespace engine
