/*
 * Keeps the working values apart from the last committed copy, so a restart can be played out by
 * filling a new store from that copy alone.
 */
#include "platform/prefs/MemoryPreferenceStore.h"

namespace engine {

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = Values.find(key);
    if (it == Values.end()) return defaultValue;
    // get_if gives nullptr when the key holds the other type, which leads to the default instead
    // of an exception.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) {
    Values[key] = value;
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = Values.find(key);
    if (it == Values.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    Values[key] = value;
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    return Values.count(key) > 0;
}

bool MemoryPreferenceStore::Commit() {
    if (Failing) return false;
    // Saved is replaced before OnCommit runs, so a callback that calls Restarted() gets the values
    // just committed.
    Saved = Values;
    ++Saves;
    if (OnCommit) OnCommit(*this);
    return true;
}

std::shared_ptr<MemoryPreferenceStore> MemoryPreferenceStore::Restarted() const {
    auto next = std::make_shared<MemoryPreferenceStore>();
    // Filling both maps starts the new store with no unsaved changes.
    next->Values = Saved;
    next->Saved = Saved;
    return next;
}

} // namespace engine
