#pragma once
// The preference store of the browser: the saved game in the page's IndexedDB (database
// "cargo-truck", object store "prefs", one record a key holding an int or a string, the keys
// as on the desktop). The page reads every record before the game starts (browser/shell.js);
// reads come from memory, and Save() hands the changed keys to one IndexedDB transaction that
// is committed at once, so a tab closed right after keeps it. When IndexedDB is unavailable
// (a private window that refuses it), the store keeps the run's values in memory only.

#include "platform/prefs/PreferenceStore.h"

#include <map>
#include <memory>
#include <set>
#include <variant>

namespace engine {

class BrowserPreferenceStore : public PreferenceStore {
public:
    // The store over what the page read from IndexedDB before the game started.
    static std::unique_ptr<BrowserPreferenceStore> Open();

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    bool HasUnsavedChanges() const override { return !Changed.empty(); }

    bool IsPersistent() const { return Persistent; }

protected:
    // False when IndexedDB is unavailable or no transaction could be started: the changes stay
    // for the next commit. A transaction that fails later hands its keys to the next commit.
    bool Commit() override;

private:
    using Value = std::variant<int, std::string>;

    std::map<std::string, Value> Values;
    std::set<std::string> Changed;
    std::set<std::string> Unconfirmed; // handed to a transaction not yet known to be committed
    bool Persistent = false;
};

} // namespace engine
