#pragma once
// The game's persistent key-value store of ints and strings. Writes stay in memory until Save();
// the program saves on a normal exit. A value stored with the other type reads as the default.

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
    // Writes every change since the last save in one transaction; false when storage failed
    // (the values stay in memory and the next save tries again).
    virtual bool Save() = 0;
};

} // namespace engine
