#pragma once
// A preference store that lives in memory only, with a count of save requests (for tests).

#include "platform/prefs/PreferenceStore.h"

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
    bool Save() override;

    int SaveCount() const { return Saves; }
    // The values as of the last Save().
    const std::map<std::string, std::variant<int, std::string>>& SavedValues() const { return Saved; }
    // A new store holding only what was saved: what the next run finds after this one ends
    // without its exit save (a crash, a killed process).
    std::shared_ptr<MemoryPreferenceStore> Restarted() const;

private:
    std::map<std::string, std::variant<int, std::string>> Values;
    std::map<std::string, std::variant<int, std::string>> Saved;
    int Saves = 0;
};

} // namespace engine
