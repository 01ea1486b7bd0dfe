#pragma once
// The game's persistent key-value store of ints and strings. Writes stay in memory until Save();
// the program saves on a normal exit. A value stored with the other type reads as the default.
// A backend (a file, a browser's database) implements the reads, the writes and Commit(); what
// a save means to the game (one save per player action, a failed save remembered for a retry)
// lives here, the same for every backend.

#include <string>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    // Writes every change since the last save in one transaction, without waiting for storage
    // that another program holds; true when they are stored. False when storage failed (the
    // values stay in memory, SaveFailed() turns true and the next save tries again), and inside
    // a SaveTransaction, whose end makes the one save of the action.
    bool Save();
    // True while some change has not been stored: not saved yet, or the last save failed.
    virtual bool HasUnsavedChanges() const = 0;
    // True from a failed save until a save succeeds.
    bool SaveFailed() const { return Failed; }
    // How many saves have failed in this run (for messages and tests).
    int FailedSaves() const { return Failures; }

protected:
    // Writes the changes since the last commit atomically; false when nothing could be stored,
    // leaving them for the next commit. Never waits on a lock held elsewhere.
    virtual bool Commit() = 0;

private:
    friend class SaveTransaction;
    int OpenTransactions = 0;
    bool SaveAsked = false; // a save was asked for inside the open transaction
    bool Failed = false;
    int Failures = 0;
};

// One player action as one save: while a transaction is open, Save() only notes that the action
// wants a save, and the end of the outermost transaction saves once, so a kill at any moment
// keeps the whole action or none of it (coins spent with the unlock they paid for).
class SaveTransaction {
public:
    explicit SaveTransaction(PreferenceStore& store) : Store(store) { ++Store.OpenTransactions; }
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

private:
    PreferenceStore& Store;
};

} // namespace engine
