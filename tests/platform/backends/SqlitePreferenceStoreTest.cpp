/*
 * Tests a preference store that keeps its values in memory and writes them to an SQLite file when
 * saved. The fixture gives each test a folder of its own, opens stores on one path in it, and can
 * read or change that file through a separate SQLite connection. Most tests save, drop the store
 * and open another to see what really reached the disk. Others damage, lock, remove or replace the
 * file, or take away write permission, and check what is kept and what is reported. Tests that
 * could be ended by a signal or must give up root run in a forked child and report through its
 * exit status.
 */
#include "WarningCapture.h"

#include "platform/backends/sqlite/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

using engine::SqlitePreferenceStore;
using testsupport::WarningCapture;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class SqliteStoreTest : public ::testing::Test {
public: // the damage recipes below work on the fixture
    // Process id and counter together make the name unique among running tests. An old folder may
    // remain from an ended process that had the same id, so it is cleared first. The "saves"
    // folder is deliberately not made here: opening the store has to create it.
    SqliteStoreTest() {
        static std::atomic<int> counter{0};
        Dir = fs::temp_directory_path() /
              ("prefs-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(Dir);
        File = Dir / "saves" / "prefs.sqlite";
    }
    ~SqliteStoreTest() override { fs::remove_all(Dir); }

    std::unique_ptr<SqlitePreferenceStore> Open() { return SqlitePreferenceStore::Open(File); }

    // Runs SQL on the file directly, as another program would.
    void Sql(const std::string& sql) {
        // SQLite creates a missing file but not a missing folder, so callers must make the folder
        // first. The error text is allocated by SQLite and has to be released with sqlite3_free,
        // which accepts null.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // The stored SQLite type of a key's value ("integer", "text"), or "" when absent.
    std::string TypeOnDisk(const std::string& key) {
        // If the table is missing, the prepare fails and leaves a null statement; the calls after
        // it then return errors or do nothing, and the result stays empty.
        sqlite3* db = nullptr;
        sqlite3_open(File.c_str(), &db);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT typeof(v) FROM prefs WHERE k = ?1", -1, &stmt, nullptr);
        // The length is passed explicitly, so a key containing a zero byte is bound whole.
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::string type;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // Must come before the close, which refuses to close a connection that still has a
        // statement.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return type;
    }

    // Lists the database files that were moved aside. The -wal and -shm files SQLite may keep
    // beside a database are skipped, so one damaged save counts once.
    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> found;
        for (auto& entry : fs::directory_iterator(File.parent_path()))
            if (entry.path().filename().string().starts_with("prefs.sqlite.damaged-") &&
                !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm"))
                found.push_back(entry.path());
        return found;
    }

    fs::path Dir;
    fs::path File;
};

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(SqliteStoreTest, ValuesSurviveARestartWithTheirOwnTypes) {
    {
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("Currency", 4100);
        store->SetInt("Negative", -7);
        store->SetString("IsAdRemoved", "No");
        store->SetString("Empty", "");
        store->SetInt("Changed", 1);
        store->SetInt("Changed", 2);
        EXPECT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Currency"), 4100);
    EXPECT_EQ(store->GetInt("Negative"), -7);
    EXPECT_EQ(store->GetString("IsAdRemoved"), "No");
    EXPECT_TRUE(store->HasKey("Empty"));
    // An empty string is a stored value, not a missing one, so the default must not be returned.
    EXPECT_EQ(store->GetString("Empty", "default"), "");
    EXPECT_EQ(store->GetInt("Changed"), 2);
    EXPECT_FALSE(store->HasKey("Missing"));
    EXPECT_EQ(store->GetInt("Missing", 150), 150);
    store.reset(); // the open store keeps its file to itself
    EXPECT_EQ(TypeOnDisk("Currency"), "integer");
    EXPECT_EQ(TypeOnDisk("IsAdRemoved"), "text");
}

// What a killed run leaves: the store ends without its exit save.
TEST_F(SqliteStoreTest, WritesReachTheFileOnlyOnSave) {
    auto store = Open();
    store->SetInt("Currency", 100);
    store->SetString("LocalCurrencyOne", "USD 01");
    EXPECT_TRUE(store->HasUnsavedChanges());
    // Dropped without a save: the destructor must not write the pending values.
    store.reset();
    EXPECT_EQ(Open()->HasKey("Currency"), false) << "nothing reaches the file before a save";
    store = Open();
    store->SetInt("Currency", 100);
    store->SetString("LocalCurrencyOne", "USD 01");
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    // Set after the save and lost when the store is dropped, so the next reader finds 100, not
    // 250.
    store->SetInt("Currency", 250);
    EXPECT_EQ(store->GetInt("Currency"), 250) << "reads come from memory";
    store.reset();
    auto reader = Open();
    EXPECT_EQ(reader->GetInt("Currency"), 100);
    EXPECT_EQ(reader->GetString("LocalCurrencyOne"), "USD 01");
}

TEST_F(SqliteStoreTest, ValueOfTheOtherTypeReadsAsTheDefault) {
    {
        auto store = Open();
        store->SetString("GameSound", "1");
        store->SetInt("IsAdRemoved", 0);
        store->Save();
    }
    // The store can set only integers and strings, so the other kinds are inserted from outside.
    // 99999999999 is an integer to SQLite but does not fit a 32-bit int; it must read as the
    // default, not as a cut-off number.
    Sql("INSERT INTO prefs VALUES('Real', 2.5), ('Blob', x'00ff'), ('Huge', 99999999999)");
    auto store = Open();
    EXPECT_EQ(store->GetInt("GameSound", 1), 1);
    EXPECT_EQ(store->GetString("IsAdRemoved", "No"), "No");
    for (const char* key : {"Real", "Blob", "Huge"}) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetInt(key, -1), -1) << key;
        EXPECT_EQ(store->GetString(key, "d"), "d") << key;
    }
    // Forces a real write, to show that saving one key leaves the unreadable ones as they were.
    store->SetInt("Other", 1);
    ASSERT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(TypeOnDisk("Real"), "real") << "values the game does not use are left as they are";
    EXPECT_EQ(TypeOnDisk("Huge"), "integer");
}

TEST_F(SqliteStoreTest, HostileKeysAndValuesAreStoredVerbatim) {
    // Quotes and semicolons would break SQL put together from text, and % and _ are wildcards in
    // LIKE. The length of 10 keeps the part after the zero byte, which would otherwise be cut off.
    // The empty string is a key like the others.
    const std::vector<std::string> keys = {
        "it's", "\"quoted\"",     "a'); DROP TABLE prefs; --",    "semi;colon",           "", "with space",
        "%_*?", "Level1IsLocked", std::string("nul\0inside", 10), "\xc3\xa4\xe2\x82\xac",
    };
    {
        auto store = Open();
        for (size_t i = 0; i < keys.size(); ++i)
            store->SetString(keys[i], keys[i] + "|" + std::to_string(i));
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    // Each value holds its own key and index (the empty key has "|4"), so two keys confused with
    // each other would be noticed.
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store->GetString(keys[i]), keys[i] + "|" + std::to_string(i));
    store.reset();
    EXPECT_EQ(TypeOnDisk("Level1IsLocked"), "text") << "the table is intact";
}

TEST_F(SqliteStoreTest, DamagedFileIsMovedAsideAndTheGameStartsFromDefaults) {
    struct Case {
        const char* name;
        std::function<void(SqliteStoreTest&)> damage;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](SqliteStoreTest& t) {
             // Each case starts with its folder removed, so the recipe has to make it again.
             fs::create_directories(t.File.parent_path());
             std::ofstream(t.File, std::ios::binary) << std::string(5000, '\x5a') << "not a database";
         }},
        {"a database of something else",
         [](SqliteStoreTest& t) {
             fs::create_directories(t.File.parent_path());
             t.Sql("CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1)");
         }},
        {"a prefs table of another shape",
         [](SqliteStoreTest& t) {
             fs::create_directories(t.File.parent_path());
             // The table has the expected name but other columns, so finding a table called prefs
             // is not enough to accept the file.
             t.Sql("CREATE TABLE prefs(key TEXT, value TEXT, extra INT)");
         }},
        {"a broken page",
         [](SqliteStoreTest& t) {
             {
                 auto store = t.Open();
                 // 2000 values of 40 characters are 80000 bytes, enough to fill many pages, so the
                 // page overwritten below is in the middle of the data.
                 for (int i = 0; i < 2000; ++i)
                     store->SetString("key" + std::to_string(i), std::string(40, 'v'));
                 store->Save();
             }
             // Brings anything still in a write-ahead log into the main file and leaves that mode,
             // so that no log can cover up the damage made next.
             t.Sql("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE");
             // Opening for both reading and writing keeps the existing contents; writing alone
             // would empty the file.
             std::fstream file(t.File, std::ios::in | std::ios::out | std::ios::binary);
             // Skips three pages of 4096 bytes, so the header and first table page at the start
             // stay readable and the damage begins at byte 12288.
             file.seekp(4096 * 3);
             file << std::string(4096, '\xff');
         }},
    };
    for (const Case& c : cases) {
        // Also removes the copy set aside by the case before, so exactly one is expected each
        // time.
        fs::remove_all(Dir);
        c.damage(*this);
        // Read before the store opens, because opening moves the file away.
        std::string before = ReadBytes(File);
        WarningCapture warnings;
        auto store = Open();
        EXPECT_TRUE(warnings.Saw("damaged")) << c.name;
        EXPECT_TRUE(store->IsPersistent()) << c.name;
        // Written by the broken page case: rows that might still be readable must not be picked
        // out of a damaged file.
        EXPECT_FALSE(store->HasKey("key5")) << c.name;
        EXPECT_EQ(store->GetInt("Currency", 0), 0) << c.name;
        std::vector<fs::path> copies = DamagedCopies();
        ASSERT_EQ(copies.size(), 1u) << c.name;
        EXPECT_EQ(ReadBytes(copies[0]), before) << c.name << ": the damaged file is kept as it was";

        // The new file has to be fully usable, not just opened.
        store->SetInt("Currency", 100);
        ASSERT_TRUE(store->Save()) << c.name;
        store.reset();
        EXPECT_EQ(Open()->GetInt("Currency"), 100) << c.name;
    }
}

TEST_F(SqliteStoreTest, PlaceThatCannotHoldTheFileMeansMemoryOnly) {
    // A regular file where the folder should be: no folder can be made there.
    fs::create_directories(Dir);
    std::ofstream(Dir / "saves") << "in the way";
    WarningCapture warnings;
    auto store = Open();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(warnings.Saw("for this run only"));
    store->SetInt("Currency", 5);
    EXPECT_EQ(store->GetInt("Currency"), 5);
    // The values work in memory, but the save has to admit that it wrote nothing.
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(ReadBytes(Dir / "saves"), "in the way");
}

TEST_F(SqliteStoreTest, FolderWhereTheFileShouldBeIsLeftAlone) {
    // A folder with something in it sits at the database's own path. It cannot be opened as a
    // file, but it is not a damaged save either.
    fs::create_directories(File / "inside");
    WarningCapture warnings;
    auto store = Open();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(fs::is_directory(File / "inside")) << "only a damaged database file is moved aside";
    EXPECT_TRUE(DamagedCopies().empty());
}

} // namespace

namespace {

// A saved game in a folder the player cannot write (a read-only mount, a shared copy): its
// progress is read, a warning says changes will not be kept, and nothing is written. The check
// runs in a child process that, when the test runs as root, gives up root first, since
// permissions do not stop root.
TEST_F(SqliteStoreTest, SaveInAReadOnlyFolderIsReadButNotWritten) {
    {
        auto store = Open();
        store->SetInt("Currency", 750);
        store->SetString("IsPrivacyPolicyAccepted", "Yes");
        ASSERT_TRUE(store->Save());
    }
    fs::permissions(File, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder loses its write permission as well, since SQLite creates its journal beside the
    // database and a new file could otherwise be put there.
    fs::permissions(File.parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    // Lets the child reach the save after it has given up root; the folder may otherwise be closed
    // to other users.
    fs::permissions(Dir, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    // The child must leave through _exit. Returning would run the fixture's destructor, deleting
    // the folder the parent still needs, and then the remaining tests a second time.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first: once the user is no longer root, the process may not change
        // its group.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(10);
        WarningCapture warnings;
        auto store = Open();
        // Failed checks recorded in the child would not reach the parent, so each one sets a bit
        // of the exit status. A status of 5, for example, means the balance and the warning were
        // wrong.
        int failed = 0;
        failed |= store->GetInt("Currency") != 750 ? 1 : 0;
        failed |= store->GetString("IsPrivacyPolicyAccepted") != "Yes" ? 2 : 0;
        failed |= !warnings.Saw("will not be kept") ? 4 : 0;
        failed |= !store->IsReadOnly() || store->IsPersistent() ? 8 : 0;
        store->SetInt("Currency", 1);
        failed |= store->Save() ? 16 : 0;
        failed |= store->GetInt("Currency") != 1 ? 32 : 0; // the run itself goes on with its changes
        _exit(failed);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Restored before the next assertion can end the test, because the fixture cannot delete files
    // from a folder without write permission.
    fs::permissions(File.parent_path(), fs::perms::owner_all, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 balance, 2 consent, 4 warning, 8 read-only state, 16 save, "
                                         "32 value in memory, 10 could not give up root";
    // Still the saved balance: the 1 set by the child stayed in the child's memory.
    EXPECT_EQ(Open()->GetInt("Currency"), 750);
    EXPECT_TRUE(DamagedCopies().empty());
}

} // namespace

namespace {

// Nothing of the save is mapped into the game's memory, so a file the system stops serving (cut
// short here; made immutable or remounted read-only in the field) fails a save instead of
// killing the game with SIGBUS. Run in a child, which a signal would end.
TEST_F(SqliteStoreTest, AFileCutShortUnderTheStoreFailsNoSignal) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = Open();
        store->SetInt("Currency", 1);
        if (!store->Save()) _exit(1);
        int found = 0;
        // Cuts every file beside the database to zero length while the store is open, leaving the
        // database itself alone. Touching a mapped page past the end of such a file raises SIGBUS.
        for (auto& entry : fs::directory_iterator(File.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with("-shm")) found |= 2; // a shared map beside the file
            if (name != "prefs.sqlite") fs::resize_file(entry.path(), 0);
        }
        store->SetInt("Currency", 2);
        // The result is ignored on purpose: this save may succeed or fail, as long as the process
        // survives it.
        store->Save();
        _exit(found);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Checked first, because the exit status means something only for a child that ended by
    // itself.
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by " << strsignal(WTERMSIG(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 first save, 2 a shared memory map beside the file";
}

// A save held by another program fails at once (the game does not wait for it) and keeps its
// values for the next try, which succeeds once the other program lets go.
TEST_F(SqliteStoreTest, ASaveHeldByAnotherProgramFailsAndIsKeptForTheNextTry) {
    auto store = Open();
    store->SetInt("Currency", 100);
    ASSERT_TRUE(store->Save());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File.c_str(), &other), SQLITE_OK);
    // Keeps every other connection from writing until the rollback. It can succeed only if the
    // store holds no lock on the file between saves.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("Currency", 250);
    {
        WarningCapture warnings;
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(warnings.Saw("cannot save the game"));
    }
    EXPECT_TRUE(store->SaveFailed());
    EXPECT_TRUE(store->HasUnsavedChanges());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set again before this call, so the 250 has to come from what the failed save
    // kept.
    EXPECT_TRUE(store->Save());
    EXPECT_FALSE(store->SaveFailed());
    store.reset();
    EXPECT_EQ(Open()->GetInt("Currency"), 250);
}

// A saved game deleted, replaced by a backup, or rewritten in place under the running game is
// found at the next save, which writes a new file with every value of the run; a file found
// there is kept aside, never mixed with the run's values.
TEST_F(SqliteStoreTest, AFileRemovedOrReplacedUnderTheStoreIsWrittenAgainWhole) {
    struct Case {
        const char* name;
        bool keptAside;
        std::function<void(SqliteStoreTest&, const fs::path& backup)> change;
    };
    const Case cases[] = {
        {"removed", false, [](SqliteStoreTest& t, const fs::path&) { fs::remove(t.File); }},
        {"replaced by a backup", true,
         [](SqliteStoreTest& t, const fs::path& backup) { fs::rename(backup, t.File); }},
        {"rewritten in place", true,
         [](SqliteStoreTest& t, const fs::path& backup) {
             // Unlike the rename in the case before, which puts another file at the path, this
             // changes the contents of the file already there.
             fs::copy_file(backup, t.File, fs::copy_options::overwrite_existing);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Dir);
        // Outside the "saves" folder, so it is not counted among the files kept aside, yet in the
        // same temporary folder, so it can be renamed into place.
        const fs::path backup = Dir / "backup.sqlite";
        {
            auto old = Open();
            // The backup's values differ from those the run sets later (5 against 900, 1 against
            // 0), so a mixture of the two would be noticed.
            old->SetInt("Currency", 5);
            old->SetInt("Level2IsLocked", 1);
            ASSERT_TRUE(old->Save());
        }
        fs::copy_file(File, backup);
        auto store = Open();
        store->SetInt("Currency", 900);
        store->SetInt("Level2IsLocked", 0);
        store->SetString("IsPrivacyPolicyAccepted", "Yes");
        ASSERT_TRUE(store->Save());
        c.change(*this, backup);
        // The only change since the last save. Writing just this key into a new file would lose
        // the other three, so the save has to write everything.
        store->SetInt("Truck2IsLocked", 0);
        {
            WarningCapture warnings;
            EXPECT_TRUE(store->Save());
            EXPECT_TRUE(warnings.Saw(c.keptAside ? "was replaced" : "was removed"));
        }
        store.reset();
        auto reopened = Open();
        EXPECT_EQ(reopened->GetInt("Currency"), 900);
        EXPECT_EQ(reopened->GetInt("Level2IsLocked"), 0);
        EXPECT_EQ(reopened->GetString("IsPrivacyPolicyAccepted"), "Yes");
        // The default of 1 differs from the stored 0, so a missing key would fail the check.
        EXPECT_EQ(reopened->GetInt("Truck2IsLocked", 1), 0);
        size_t aside = 0;
        for (auto& entry : fs::directory_iterator(File.parent_path()))
            if (entry.path().filename().string().starts_with("prefs.sqlite.replaced-")) ++aside;
        EXPECT_EQ(aside, c.keptAside ? 1u : 0u);
    }
}

} // namespace
