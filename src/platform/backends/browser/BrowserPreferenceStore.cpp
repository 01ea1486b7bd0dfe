/*
 * Holds the saved game in memory and sends only changed records back to the page. Open fills
 * Values once; after that the getters read Values, while the setters write it and mark the key in
 * Changed. Commit packs the changed keys into one JSON object and remembers them in Unconfirmed,
 * because a transaction that started can still fail before the next Commit.
 */
#include "platform/backends/browser/BrowserPreferenceStore.h"

#include "platform/engine/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

extern "C" {
// IndexedDB, through the page (BrowserLibrary.js): the records read before start as a malloc'd
// JSON object or null; one transaction putting a JSON object's records (0: none started);
// whether a transaction handed over before has failed since the last question.
char* cargo_saved_game();
int cargo_save_game(const char* json);
int cargo_take_save_failure();
}

namespace engine {

std::unique_ptr<BrowserPreferenceStore> BrowserPreferenceStore::Open() {
    auto store = std::make_unique<BrowserPreferenceStore>();
    char* text = cargo_saved_game();
    if (!text) {
        Log::Warning("the browser keeps no saved game here (IndexedDB unavailable): progress lasts "
                     "this visit only");
        return store;
    }
    store->Persistent = true;
    // Parsing without exceptions turns malformed text into a discarded value, which is not an
    // object, so the store starts empty yet still persistent. The page's text is malloc'd and must
    // be freed here.
    nlohmann::json records = nlohmann::json::parse(text, nullptr, false);
    std::free(text);
    if (!records.is_object()) return store;
    for (const auto& [key, value] : records.items()) {
        // Another type than the game writes (a hand-edited record) reads as missing.
        if (value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
            value.get<long long>() <= INT32_MAX)
            store->Values[key] = value.get<int>();
        else if (value.is_string())
            store->Values[key] = value.get<std::string>();
    }
    return store;
}

int BrowserPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = Values.find(key);
    if (it == Values.end()) return defaultValue;
    // A key stored as a string gives the default here, although HasKey reports it.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void BrowserPreferenceStore::SetInt(const std::string& key, int value) {
    Values[key] = value;
    Changed.insert(key);
}

std::string BrowserPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = Values.find(key);
    if (it == Values.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void BrowserPreferenceStore::SetString(const std::string& key, const std::string& value) {
    Values[key] = value;
    Changed.insert(key);
}

bool BrowserPreferenceStore::HasKey(const std::string& key) const {
    return Values.count(key) != 0;
}

bool BrowserPreferenceStore::Commit() {
    if (!Persistent) return false;
    // Must precede the empty check, or a failed save with no newer changes would report success.
    // Resent keys take their present value: 3 failed, then set to 5, sends 5.
    if (cargo_take_save_failure()) Changed.insert(Unconfirmed.begin(), Unconfirmed.end());
    if (Changed.empty()) return true;
    nlohmann::json records = nlohmann::json::object();
    for (const std::string& key : Changed)
        std::visit([&](const auto& value) { records[key] = value; }, Values.at(key));
    if (!cargo_save_game(records.dump().c_str())) {
        Log::Warning("the saved game could not be written to IndexedDB; it is tried again at the next save");
        return false;
    }
    Unconfirmed = std::move(Changed);
    // A moved-from set has unspecified contents, so it is emptied explicitly.
    Changed.clear();
    return true;
}

} // namespace engine
