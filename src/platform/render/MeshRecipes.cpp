/*
 * Turns a prop's name, size and seed into a mesh through one table of builder functions. Make
 * looks the name up and finishes the mesh it gets, Shared goes through MeshCache with Make as the
 * maker, and Has and Names read the same table. An entry added to the table is therefore known to
 * all of them.
 */
#include "platform/render/MeshRecipes.h"

#include "platform/engine/Log.h"
#include "platform/render/CargoRecipes.h"
#include "platform/render/MeshCache.h"
#include "platform/render/SceneryRecipes.h"

#include <functional>

namespace engine {
namespace {

using S = SceneryRecipes;
using Recipe = std::function<std::shared_ptr<Mesh>(Vector3, unsigned)>;

// Built on the first call and kept from then on. A vector keeps the entries in written order,
// which is the order Names returns. The lambdas fit builders with other parameters to the common
// signature: some fix a flag, so one tree builder serves the plain and the snowy name, and others
// drop the seed.
const std::vector<std::pair<std::string, Recipe>>& Table() {
    static const std::vector<std::pair<std::string, Recipe>> table = {
        {"Crates", &CargoRecipes::Crates},
        {"Barrels", &CargoRecipes::Barrels},
        {"Machines", &CargoRecipes::Machines},
        {"Logs", &CargoRecipes::Logs},
        {"Pipes", &CargoRecipes::Pipes},
        {"Steel", &CargoRecipes::Steel},
        {"Boxes", &CargoRecipes::Boxes},
        {"Tanks", &CargoRecipes::Tanks},
        {"Engines", &CargoRecipes::Engines},
        {"PineTree", [](Vector3 s, unsigned seed) { return S::PineTree(s, seed, false); }},
        {"SnowPineTree", [](Vector3 s, unsigned seed) { return S::PineTree(s, seed, true); }},
        {"BroadleafTree", [](Vector3 s, unsigned seed) { return S::BroadleafTree(s, seed, false); }},
        {"SnowBroadleafTree", [](Vector3 s, unsigned seed) { return S::BroadleafTree(s, seed, true); }},
        {"BirchTree", &S::BirchTree},
        {"Rock", &S::Rock},
        {"Hill", &S::Hill},
        {"Fence", [](Vector3 s, unsigned) { return S::Fence(s); }},
        {"TurnSignLeft", [](Vector3 s, unsigned) { return S::TurnSign(s, false); }},
        {"TurnSignRight", [](Vector3 s, unsigned) { return S::TurnSign(s, true); }},
        {"ParkingSign", [](Vector3 s, unsigned) { return S::ParkingSign(s); }},
        {"GatePost", [](Vector3 s, unsigned) { return S::GatePost(s); }},
        {"GateBarrier", [](Vector3 s, unsigned) { return S::GateBarrier(s); }},
        {"GateHouse", [](Vector3 s, unsigned) { return S::GateHouse(s); }},
    };
    return table;
}

} // namespace

std::shared_ptr<Mesh> MeshRecipes::Make(const std::string& name, Vector3 size, unsigned seed) {
    // The match is exact, including case, and the first entry wins if a name is listed twice.
    for (const auto& [recipe, make] : Table())
        if (recipe == name) {
            // A builder has to return a mesh, since the result is used without a null check.
            std::shared_ptr<Mesh> mesh = make(size, seed);
            mesh->ShrinkToFit();
            mesh->MarkChanged();
            return mesh;
        }
    Log::Warning("no mesh recipe named '" + name + "'");
    return nullptr;
}

std::shared_ptr<Mesh> MeshRecipes::Shared(const std::string& name, Vector3 size, unsigned seed) {
    // The maker captures the arguments by reference, so it is valid only during this call.
    return MeshCache::Get({name, size, seed}, [&] { return Make(name, size, seed); });
}

// Logs nothing for an unknown name, unlike Make, so it suits a check made beforehand.
bool MeshRecipes::Has(const std::string& name) {
    for (const auto& entry : Table())
        if (entry.first == name) return true;
    return false;
}

std::vector<std::string> MeshRecipes::Names() {
    std::vector<std::string> names;
    for (const auto& entry : Table())
        names.push_back(entry.first);
    return names;
}

} // namespace engine
