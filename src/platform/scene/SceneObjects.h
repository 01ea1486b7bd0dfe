#pragma once
// The objects a scene description built, found by name. Scene code binds its controllers'
// fields through Object() and Get<T>(), which stop the game with the file and the name when the
// description has no such object, or it lacks the component: a scene and its code that disagree
// are a mistake to fix, not a state to run in. BindButtons() wires a table of buttons to handlers.

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ButtonHandler.h"
#include "platform/ui/Button.h"

#include <concepts>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObjects {
public:
    explicit SceneObjects(std::string source) : Source(std::move(source)) {}

    const std::string& File() const { return Source; }
    // Used by the builder; a name must be new (the reader checked that).
    void Add(const std::string& name, GameObject& object) { Objects[name] = &object; }
    bool Has(const std::string& name) const { return Objects.contains(name); }
    size_t Count() const { return Objects.size(); }

    // The object of that name; stops the game when the description has none.
    GameObject& Object(const std::string& name) const;
    // The component T on the object of that name; stops the game when either is missing.
    template <class T> T& Get(const std::string& name) const {
        GameObject& object = Object(name);
        T* component = object.GetComponent<T>();
        if (!component) MissingComponent(name, typeid(T));
        return *component;
    }

    // Adds to each named button a click listener that calls the handler on target while the
    // target lives.
    // A controller whose screen is still being filled says so with `bool IsReady() const`: its
    // buttons take no press before then (Button::TakesPresses).
    template <class T> void BindButtons(T& target, const std::vector<ButtonHandler<T>>& table) const {
        Ref<T> handle = &target;
        for (const ButtonHandler<T>& entry : table) {
            Button& button = Get<Button>(entry.ButtonName);
            button.OnClick.AddListener(entry.ListenerFor(handle));
            if constexpr (requires {
                              { target.IsReady() } -> std::convertible_to<bool>;
                          })
                button.TakesPresses = [handle] { return handle && handle->IsReady(); };
        }
    }

private:
    [[noreturn]] void MissingComponent(const std::string& name, const std::type_info& type) const;
    [[noreturn]] void Fail(const std::string& what) const;

    std::string Source;
    std::unordered_map<std::string, GameObject*> Objects;
};

} // namespace engine
