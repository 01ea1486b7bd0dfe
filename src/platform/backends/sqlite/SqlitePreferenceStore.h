#pragma once
// The preference store in an SQLite file: one table of keys, ints and strings kept as their own
// types. Reads come from memory (loaded at open); Save() writes the changed keys in one
// transaction, so a crash leaves either the old or the new values, never a mix.
// Opening never fails: a damaged file is moved aside and the game starts from defaults; a place
// that cannot hold the file leaves the store in memory only; a sound file that can be read but
// not written (a read-only folder) is read, with a warning that changes will not be kept.
// Nothing of the file is mapped into memory (a file system that stops serving it fails a save
// rather than the program); a save never waits for a lock held elsewhere (it fails and is tried
// again); a file deleted or replaced under the running game is found at the next save, which
// writes a new one with every value of the run.

#include "platform/prefs/PreferenceStore.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <variant>

#include <sys/types.h>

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
    bool HasUnsavedChanges() const override;

    // False when the store runs in memory only, or only reads its file.
    bool IsPersistent() const { return Db != nullptr && !ReadOnly; }
    // True when the values came from a file that cannot be written; Save() keeps nothing then.
    bool IsReadOnly() const { return ReadOnly; }
    const std::filesystem::path& File() const { return Path; }
    // Called after every commit that reached the file: the moment a kill would keep it (tests).
    std::function<void()> AfterCommit;

protected:
    // False when nothing could be written (memory only, or the write failed: kept for the next try).
    bool Commit() override;

private:
    // Which file a path names, to notice it was deleted, replaced or written by another program.
    struct FileIdentity {
        bool Exists = false;
        dev_t Device = 0;
        ino_t Inode = 0;
        off_t Size = 0;
        time_t Seconds = 0;
        long Nanoseconds = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    static FileIdentity IdentityOf(const std::filesystem::path& file);
    void LetGoOfLostFile();
    bool Reopen();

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
    bool Lost = false;   // the file was deleted or replaced: the next commit makes a new one
    FileIdentity Opened; // the file as this store last left it
    std::map<std::string, Value> Values;
    std::set<std::string> Changed;
};

} // namespace engine
