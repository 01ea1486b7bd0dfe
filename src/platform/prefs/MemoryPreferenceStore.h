#pragma once
// A preference store that lives in memory only, with a count of save requests (for tests).
// "Saved" values are what a restart would find; a test can make saves fail and watch each commit.

#include "platform/prefs/PreferenceStore.h"

#include <functional>
#include <map>
#include <memory>
#include <variant>

namespace engine {

class MemoryPreferenceStore : public PreferenceStore {
public:
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    bool HasUnsavedChanges() const override { return Values != Saved; }

    // Commits that stored the values (failed ones do not count).
    int SaveCount() const { return Saves; }
    // The values as of the last successful save.
    const std::map<std::string, std::variant<int, std::string>>& SavedValues() const { return Saved; }
    // A new store holding only what was saved: what the next run finds after this one ends
    // without its exit save (a crash, a killed process).
    std::shared_ptr<MemoryPreferenceStore> Restarted() const;
    // While true every save fails, as with a full disk or a save held by another program.
    void FailSaves(bool fail) { Failing = fail; }
    // Called after every commit that stored the values: the moment a kill would keep them.
    std::function<void(const MemoryPreferenceStore&)> OnCommit;

protected:
    bool Commit() override;

private:
    std::map<std::string, std::variant<int, std::string>> Values;
    std::map<std::string, std::variant<int, std::string>> Saved;
    int Saves = 0;
    bool Failing = false;
};

} // namespace engine
