#include "platform/backends/sqlite/SqlitePreferenceStore.h"

#include "platform/engine/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <vector>

#include <sys/stat.h>

namespace engine {
namespace fs = std::filesystem;
namespace {

// A prepared statement that finalizes itself.
class Statement {
public:
    // On failure Stmt stays null, which sqlite3_finalize accepts, and Result keeps the error code.
    Statement(sqlite3* db, const char* sql) { Result = sqlite3_prepare_v2(db, sql, -1, &Stmt, nullptr); }
    ~Statement() { sqlite3_finalize(Stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return Result == SQLITE_OK && Stmt != nullptr; }
    // A failed prepare is returned as if the step had failed, so callers need to check only one
    // code.
    int Step() { return Prepared() ? sqlite3_step(Stmt) : Result; }
    sqlite3_stmt* Get() const { return Stmt; }
    std::string Text(int column) const {
        // The text is fetched before its length, because fetching may convert the value and the
        // byte count must be that of the converted form. The explicit length keeps embedded zero
        // bytes; an SQL NULL becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(Stmt, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(Stmt, column)))
                    : std::string();
    }

private:
    sqlite3_stmt* Stmt = nullptr;
    int Result;
};

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Errors that say the file's content is not a usable database, as opposed to a busy or
// unreachable file, which must be left alone.
bool IsDamage(int code) {
    // Extended result codes keep the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xff is 11, SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// The stamp has 16 characters, no colons, and a resolution of one second, so two calls can give
// the same text; MoveAside handles that.
std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// The file as an SQLite URI: the characters that mean something in a URI are escaped.
std::string FileUri(const fs::path& file) {
    std::string uri = "file:";
    for (char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            // Room for the percent sign, two hex digits and the closing zero: '?' becomes %3F.
            // Left as it is, it would end the path and start the URI's parameters.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri;
}

// Asks for a journal mode; returns the mode in force afterwards.
std::string JournalMode(sqlite3* db, const std::string& wanted) {
    // SQLite answers with a row naming the mode now in force, which may not be the one wanted. On
    // an error the message is returned instead, so a caller comparing with the wanted mode sees a
    // mismatch and can log the reason.
    Statement pragma(db, ("PRAGMA journal_mode = " + wanted).c_str());
    return pragma.Step() == SQLITE_ROW ? pragma.Text(0) : std::string(sqlite3_errmsg(db));
}

// True when the table prefs has the two columns k (the primary key) and v.
bool HasOurSchema(sqlite3* db) {
    // Each row describes one column: field 1 is its name, field 5 its place in the primary key, or
    // 0 outside it. A missing table gives no rows and so no match. Order counts, declared types do
    // not.
    Statement columns(db, "PRAGMA table_info(prefs)");
    std::vector<std::pair<std::string, int>> found; // name, place in the primary key
    while (columns.Step() == SQLITE_ROW)
        found.emplace_back(columns.Text(1), sqlite3_column_int(columns.Get(), 5));
    return found == std::vector<std::pair<std::string, int>>{{"k", 1}, {"v", 0}};
}

} // namespace

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file) : Path(std::move(file)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Close();
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const fs::path& file) {
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file));
    const std::string memoryOnly = "; settings and progress are kept for this run only";
    std::error_code error;
    // A bare file name has no parent path, and so no folder to make.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    if (error) {
        Log::Warning("cannot make the folder of " + file.string() + " (" + error.message() + ")" +
                     memoryOnly);
        return store;
    }
    OpenResult result = store->TryOpen();
    // Only one retry: if the second attempt also reports damage, the store runs in memory. A file
    // that cannot be moved counts as unavailable, which still allows the read-only attempt below.
    if (result == OpenResult::Damaged) {
        if (store->MoveAside())
            result = store->TryOpen();
        else
            result = OpenResult::Unavailable;
    }
    if (result != OpenResult::Ready) {
        // A failed attempt may leave the database open; closing it makes IsPersistent false and
        // Save refuse.
        store->Close();
        store->Values.clear();
        if (result == OpenResult::Unavailable && store->TryOpenReadOnly()) {
            Log::Warning("the saved game " + file.string() +
                         " can be read but not written; changes made in this run will not be kept");
            return store;
        }
        Log::Warning("cannot use the saved game " + file.string() + memoryOnly);
    }
    return store;
}

// A sound saved game that cannot be written (its folder or file is read-only) is still the
// player's progress: read it rather than start from nothing.
bool SqlitePreferenceStore::TryOpenReadOnly() {
    std::error_code error;
    if (!fs::is_regular_file(Path, error)) return false;
    // A journal cannot be played in a folder that takes no new files, so the file is read as
    // unchanging; that is only right when no log with later commits or a half-made commit
    // lies beside it.
    for (const char* suffix : {"-wal", "-journal"}) {
        std::uintmax_t log = fs::file_size(Path.string() + suffix, error);
        if (!error && log > 0) return false;
    }
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    if (sqlite3_open_v2((FileUri(Path) + "?immutable=1").c_str(), &Db, flags, nullptr) != SQLITE_OK) {
        Close();
        return false;
    }
    sqlite3_extended_result_codes(Db, 1);
    if (Inspect() != OpenResult::Ready || !Load()) {
        Close();
        Values.clear();
        return false;
    }
    ReadOnly = true;
    return true;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::TryOpen() {
    Close();
    Values.clear();
    if (sqlite3_open_v2(Path.c_str(), &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Log::Warning("cannot open " + Path.string() + ": " + (Db ? sqlite3_errmsg(Db) : "out of memory"));
        return OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(Db, 1);
    // A save held by another program fails at once and is tried again on a later frame: waiting
    // for it here would freeze the game.
    sqlite3_busy_timeout(Db, 0);
    // Nothing of the file is mapped into memory: a mapped page the file system stops serving (a
    // read-only remount, a file made immutable or cut short) kills the game with SIGBUS, where
    // a read or write only fails. A saved game of an older version is in write-ahead-log mode,
    // whose index is a shared mapped file: it is opened with the lock held alone, so that index
    // lives in this process's heap, and turned into a rollback journal before the lock is let go.
    Exec(Db, "PRAGMA mmap_size = 0");
    Exec(Db, "PRAGMA locking_mode = EXCLUSIVE");

    if (OpenResult inspected = Inspect(); inspected != OpenResult::Ready) return inspected;
    if (sqlite3_db_readonly(Db, "main") == 1) return OpenResult::Unavailable; // read as read-only

    // TRUNCATE and FULL: a commit is on disk when it returns, and a crash keeps whole transactions.
    if (std::string mode = JournalMode(Db, "TRUNCATE"); mode != "truncate")
        Log::Warning("cannot use a rollback journal for " + Path.string() + " (journal mode " + mode + ")");
    Exec(Db, "PRAGMA locking_mode = NORMAL"); // let go of the lock at the next read: others may read
    Exec(Db, "PRAGMA synchronous = FULL");
    if (!Exec(Db, "CREATE TABLE IF NOT EXISTS prefs(k TEXT PRIMARY KEY, v) WITHOUT ROWID")) {
        Log::Warning("cannot write " + Path.string() + ": " + sqlite3_errmsg(Db));
        return OpenResult::Unavailable;
    }
    if (!Load()) return OpenResult::Damaged;
    Opened = IdentityOf(Path);
    return OpenResult::Ready;
}

// Whether the open file is a sound database that holds our table, or none yet. The statements
// end here: a statement still open would keep the journal mode from changing.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Inspect() {
    // Opening does not yet read the content, so a file that is no database first shows up here. A
    // sound one gives the single row "ok"; otherwise the rows name problems, of which the first is
    // logged.
    Statement check(Db, "PRAGMA integrity_check");
    int step = check.Step();
    if (step != SQLITE_ROW) {
        Log::Warning("cannot read " + Path.string() + ": " + sqlite3_errmsg(Db));
        return IsDamage(step) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    if (check.Text(0) != "ok") {
        Log::Warning(Path.string() + " failed its integrity check: " + check.Text(0));
        return OpenResult::Damaged;
    }

    Statement tables(Db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'");
    if (tables.Step() != SQLITE_ROW) return OpenResult::Unavailable;
    bool empty = sqlite3_column_int(tables.Get(), 0) == 0;
    // No tables at all means a new file, which TryOpen then gives its table. Other tables without
    // a matching prefs mean someone else's database, reported as damaged so that it is not written
    // into.
    if (!empty && !HasOurSchema(Db)) {
        Log::Warning(Path.string() + " is a database, but not a saved game of this game");
        return OpenResult::Damaged;
    }
    return OpenResult::Ready;
}

bool SqlitePreferenceStore::Load() {
    Statement rows(Db, "SELECT k, v FROM prefs");
    int step;
    while ((step = rows.Step()) == SQLITE_ROW) {
        Value value;
        switch (sqlite3_column_type(rows.Get(), 1)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 number = sqlite3_column_int64(rows.Get(), 1);
            // A number such as 3000000000, above INT_MAX, leaves the value as std::monostate
            // rather than being cut to fit.
            if (number >= INT_MIN && number <= INT_MAX) value = static_cast<int>(number);
            break;
        }
        case SQLITE_TEXT:
            value = rows.Text(1);
            break;
        default:
            break;
        }
        // The key is entered even without a usable value: HasKey finds it, while the getters
        // return their defaults.
        Values[rows.Text(0)] = std::move(value);
    }
    // The loop ends on an error as well as on the last row; half-loaded values are dropped.
    if (step != SQLITE_DONE) {
        Log::Warning("cannot read the values of " + Path.string() + ": " + sqlite3_errmsg(Db));
        Values.clear();
        return false;
    }
    return true;
}

void SqlitePreferenceStore::Close() {
    if (Db) sqlite3_close_v2(Db);
    // Makes a repeated Close harmless.
    Db = nullptr;
}

bool SqlitePreferenceStore::MoveAside() {
    // SQLite must let go of the file before it is renamed.
    Close();
    std::string aside = Path.string() + ".damaged-" + UtcStamp();
    std::error_code error;
    // The first name tried has no number; if it is taken, -1, -2 and so on are added until one is
    // free.
    for (int n = 1; fs::exists(aside, error); ++n)
        aside = Path.string() + ".damaged-" + UtcStamp() + "-" + std::to_string(n);
    fs::rename(Path, aside, error);
    if (error) {
        Log::Warning("cannot move the damaged " + Path.string() + " aside: " + error.message());
        return false;
    }
    // The journal files belong to the damaged file; a new database must not meet them.
    for (const char* suffix : {"-wal", "-shm"}) {
        // The journals take the new name plus their own suffix, so they still match the database
        // set aside. Failures here are ignored.
        fs::path journal = Path.string() + suffix;
        if (fs::exists(journal, error)) fs::rename(journal, aside + suffix, error);
    }
    Log::Warning("the saved game was damaged and is kept as " + aside + "; starting from defaults");
    return true;
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = Values.find(key);
    // std::get_if gives null for another type, so a key holding text reads as the default here.
    const int* value = it == Values.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = Values.find(key);
    const std::string* value = it == Values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    Values[key] = value;
    // Changed is a set: a key set many times between saves is written once, with its latest value.
    Changed.insert(key);
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Values[key] = value;
    Changed.insert(key);
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    return Values.count(key) > 0;
}

bool SqlitePreferenceStore::HasUnsavedChanges() const {
    return !Changed.empty();
}

bool SqlitePreferenceStore::Commit() {
    if (ReadOnly) return false; // said once, when opened
    if (Changed.empty()) return true;
    if (Db && IdentityOf(Path) != Opened) LetGoOfLostFile();
    if (Lost && !Reopen()) return false;
    if (!Db) return false; // memory only: said once, when opened
    if (!Exec(Db, "BEGIN IMMEDIATE")) {
        Log::Warning("cannot save the game to " + Path.string() + ": " + sqlite3_errmsg(Db));
        return false;
    }
    Statement write(Db, "INSERT INTO prefs(k, v) VALUES(?1, ?2) ON CONFLICT(k) DO UPDATE SET v = excluded.v");
    bool ok = write.Prepared();
    for (auto it = Changed.begin(); ok && it != Changed.end(); ++it) {
        const std::string& key = *it;
        const Value& value = Values.at(key);
        sqlite3_bind_text(write.Get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (const int* number = std::get_if<int>(&value))
            sqlite3_bind_int(write.Get(), 2, *number);
        else if (const std::string* text = std::get_if<std::string>(&value))
            sqlite3_bind_text(write.Get(), 2, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(write.Get()) == SQLITE_DONE;
        sqlite3_reset(write.Get());
        sqlite3_clear_bindings(write.Get());
    }
    if (ok) ok = Exec(Db, "COMMIT");
    if (!ok) {
        Log::Warning("cannot save the game to " + Path.string() + ": " + sqlite3_errmsg(Db));
        Exec(Db, "ROLLBACK");
        return false;
    }
    Changed.clear();
    Opened = IdentityOf(Path); // as this commit left it
    if (AfterCommit) AfterCommit();
    return true;
}

// The file under the path is no longer the one this store has open: deleted (the game would
// save into a file no one can reach), or replaced or rewritten by another program (this run's
// keys would be mixed into someone else's file). Whatever lies there now is kept aside and the old log
// dropped; the next commit writes a new file with every value of this run.
void SqlitePreferenceStore::LetGoOfLostFile() {
    const bool replaced = IdentityOf(Path).Exists;
    Log::Warning("the saved game " + Path.string() + (replaced ? " was replaced" : " was removed") +
                 " while the game ran; writing it again with this run's progress");
    Close();
    Lost = true;
    std::error_code error;
    if (replaced) {
        std::string aside = Path.string() + ".replaced-" + UtcStamp();
        fs::rename(Path, aside, error);
        if (error)
            Log::Warning("cannot move the file found at " + Path.string() + " aside: " + error.message());
        else
            Log::Warning("the file found there is kept as " + aside);
    }
    // The journal belongs to the file that is gone; every value of this run is in memory.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        fs::remove(Path.string() + suffix, error);
}

// A new file for the values of this run; false (tried again at the next commit) while the
// place cannot hold one.
bool SqlitePreferenceStore::Reopen() {
    if (IdentityOf(Path).Exists) return false; // the file found there could not be moved aside
    std::error_code error;
    if (Path.has_parent_path()) fs::create_directories(Path.parent_path(), error);
    std::map<std::string, Value> kept = std::move(Values);
    OpenResult result = TryOpen();
    Values = std::move(kept);
    if (result != OpenResult::Ready) {
        Close();
        return false;
    }
    Lost = false;
    for (const auto& [key, value] : Values)
        if (!std::holds_alternative<std::monostate>(value)) Changed.insert(key);
    return true;
}

SqlitePreferenceStore::FileIdentity SqlitePreferenceStore::IdentityOf(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return {};
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

} // namespace engine
