/*
 * Turns a catalogue file into lists of vehicle and level records and hands out copies of them. A
 * getter asks Current, which calls Load when nothing is cached or the asset folder has changed;
 * Load tries the user's file first and falls back to the shipped one. ReadFrom does the parsing
 * for both, and the problems it meets are recorded on the file object, so a file's issues are
 * complete only after ReadFrom has run. The cached catalogue keeps the default lock states, since
 * callers change only their copies.
 */
#include "core/DataProvider.h"

#include "platform/data/AssetFiles.h"
#include "platform/data/DataFile.h"

#include <optional>
#include <utility>

namespace game {
namespace {

constexpr std::size_t MaxRecords = 100;

// The four catalogues as read, copied into fresh records for every caller.
struct Catalogue {
    VehicleItemList Trucks, Trailers;
    LevelItemList Hill, Offroad;
};

VehicleItemList ReadVehicles(const engine::DataNode& root, const char* key) {
    VehicleItemList list;
    root.Require(key, "a list of records");
    for (const engine::DataNode& node : root.Items(key, MaxRecords)) {
        auto item = std::make_unique<VehicleItem>();
        // Ids follow the order in the file, from 1, separately for trucks and trailers: the third
        // truck gets Id 3. Reordering the file therefore renumbers the records, while saved locks
        // follow the name.
        item->Id = static_cast<int>(list.size()) + 1;
        if (node.Require("name", "the record's name, the prefix of its saved keys"))
            node.Read("name", item->Name);
        node.Read("locked", item->IsLocked);
        node.Read("price", item->Price, 0, 100000000);
        node.Read("power", item->Power, 0, 1);
        node.Read("suspension", item->Suspension, 0, 1);
        node.Read("torque", item->Torque, 0, 1);
        node.Read("brakes", item->Brakes, 0, 1);
        list.push_back(std::move(item));
    }
    return list;
}

// A level set: its name word ("Level" makes "Level1", ...) and its levels in order; level 1
// open, the others locked, no stars.
LevelItemList ReadLevels(const engine::DataNode& root, const char* key) {
    LevelItemList list;
    root.Require(key, "a level set: a \"name\" and its \"levels\"");
    const engine::DataNode set = root.Child(key);
    std::string word;
    if (set.Require("name", "the word the set's level names start with")) set.Read("name", word);
    for (const engine::DataNode& node : set.Items("levels", MaxRecords)) {
        const int id = static_cast<int>(list.size()) + 1;
        // With the word "OffLevel" the third record becomes "OffLevel3" with Id 3 and locked; only
        // for id 1 is the lock argument false. The countdown is 0 until "seconds" is read below.
        auto level = std::make_unique<LevelItem>(id, word + std::to_string(id), id != 1, 0, 0);
        if (node.Require("seconds", "the level's countdown in seconds"))
            node.Read("seconds", level->TimeSeconds, 10, 3600);
        if (node.Require("look", "the level's look"))
            node.ReadChoice("look", level->Look,
                            {{"day", LevelLook::GreenDay},
                             {"snow", LevelLook::Snow},
                             {"rain", LevelLook::Rain},
                             {"night", LevelLook::Night}});
        list.push_back(std::move(level));
    }
    // Covers a set that is there but has no levels; an absent set is left to the Require above.
    if (set.Exists() && list.empty()) set.Report("levels", "a list of at least one level");
    return list;
}

Catalogue ReadFrom(const engine::DataFile& file) {
    const engine::DataNode root = file.Root();
    Catalogue catalogue{ReadVehicles(root, "trucks"), ReadVehicles(root, "trailers"),
                        ReadLevels(root, "hill"), ReadLevels(root, "offroad")};
    // Has to come after all four lists are read, or keys still to be read would count as unread.
    file.ReportUnreadKeys();
    return catalogue;
}

Catalogue Load() {
    std::optional<Catalogue> own;
    bool usable = false;
    const engine::DataFile file =
        engine::DataFile::ReadUserOrShipped(DataProvider::File, [&](const engine::DataFile& user) {
            if (!user.IsReadable()) return false; // its one issue says why
            own = ReadFrom(user);
            // Judged after ReadFrom, which records the issues. A separate flag is needed because
            // own is filled even when the file is turned down.
            usable = !user.HasIssues();
            return usable;
        });
    if (usable) return std::move(*own);
    Catalogue shipped = ReadFrom(file);
    file.WarnIssues("what could be read is used");
    return shipped;
}

// The catalogue of the asset folder in use, read once per folder.
const Catalogue& Current() {
    static std::string folder;
    static std::optional<Catalogue> catalogue;
    const std::string now = engine::AssetFiles::Directory();
    // A change to the file itself is not noticed while the folder stays the same.
    if (!catalogue || folder != now) {
        catalogue = Load();
        // Stored after Load, so a Load that throws leaves the old name and the next call tries
        // again.
        folder = now;
    }
    return *catalogue;
}

// The lists own their records through unique pointers, so each record has to be rebuilt one by
// one.
VehicleItemList Copy(const VehicleItemList& list) {
    VehicleItemList copy;
    for (const auto& v : list)
        copy.push_back(std::make_unique<VehicleItem>(v->Id, v->Name, v->IsLocked, v->Price, v->Power,
                                                     v->Suspension, v->Torque, v->Brakes));
    return copy;
}

LevelItemList Copy(const LevelItemList& list) {
    LevelItemList copy;
    for (const auto& l : list) {
        copy.push_back(
            std::make_unique<LevelItem>(l->Id, l->Name, l->IsLocked, l->EarnedStars, l->TimeSeconds));
        // The constructor call above does not take the look, so it is set separately; a field
        // added to LevelItem needs the same care here.
        copy.back()->Look = l->Look;
    }
    return copy;
}

} // namespace

std::vector<std::string> DataProvider::IssuesOf(const std::string& path) {
    const engine::DataFile file = engine::DataFile::Read(path);
    // The records are dropped; the call is made for the issues it leaves on the file. The cached
    // catalogue is not touched.
    ReadFrom(file);
    return file.Issues();
}

VehicleItemList DataProvider::GetVehiclesDataList() {
    return Copy(Current().Trucks);
}

VehicleItemList DataProvider::GetTrailersDataList() {
    return Copy(Current().Trailers);
}

LevelItemList DataProvider::GetHillLevelsDataList() {
    return Copy(Current().Hill);
}

LevelItemList DataProvider::GetOffroadLevelsDataList() {
    return Copy(Current().Offroad);
}

} // namespace game
