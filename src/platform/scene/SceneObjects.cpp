/*
 * Stops the game with a message naming the scene's file when scene code asks for an object or
 * component that is not there; both failures end in Fail, which logs before it aborts.
 */
#include "platform/scene/SceneObjects.h"

#include <cstdlib>
#include <cxxabi.h>

namespace engine {

GameObject& SceneObjects::Object(const std::string& name) const {
    auto it = Objects.find(name);
    if (it == Objects.end()) Fail("has no object named '" + name + "', which the scene's code binds");
    return *it->second;
}

void SceneObjects::MissingComponent(const std::string& name, const std::type_info& type) const {
    int status = 0;
    // The result is malloc'ed, hence the free below, and null on failure, when the raw name
    // serves.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string typeName = status == 0 && readable ? readable : type.name();
    std::free(readable);
    Fail("object '" + name + "' has no " + typeName +
         "; is its kind in the description the one the code expects?");
}

void SceneObjects::Fail(const std::string& what) const {
    std::string message = Source + ": " + what;
    Log::Error(message);
    ENGINE_ASSERT(false, message.c_str());
    std::abort();
}

} // namespace engine
