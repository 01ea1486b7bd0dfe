#pragma once
// One row of a scene's button table: the button's object name, the handler it calls on the
// scene's controller, and the argument fixed for that button (none, an int or a string).
//
//     scene.BindButtons(menu, {
//         {"PlayButton", &MainMenu::OnPlayButtonClicked},
//         {"HillModeButton", &MainMenu::OnModeButtonClicked, 1},
//         {"ExitYesButton", &MainMenu::OnExitButtonClicked, "Yes"},
//     });

#include "platform/engine/Ref.h"

#include <functional>
#include <string>
#include <variant>

namespace engine {

template <class T> struct ButtonHandler {
    using Plain = void (T::*)();
    using WithInt = void (T::*)(int);
    using WithText = void (T::*)(const std::string&);

    ButtonHandler(std::string button, Plain handler) : ButtonName(std::move(button)), Handler(handler) {}
    ButtonHandler(std::string button, WithInt handler, int argument)
        : ButtonName(std::move(button)), Handler(handler), Number(argument) {}
    ButtonHandler(std::string button, WithText handler, std::string argument)
        : ButtonName(std::move(button)), Handler(handler), Text(std::move(argument)) {}

    std::string ButtonName;
    std::variant<Plain, WithInt, WithText> Handler;
    int Number = 0;
    std::string Text;

    // A click listener that calls the handler while target lives, and does nothing after.
    std::function<void()> ListenerFor(Ref<T> target) const {
        return [target, handler = Handler, number = Number, text = Text] {
            T* receiver = target.Get();
            if (!receiver) return;
            if (auto* plain = std::get_if<Plain>(&handler)) (receiver->**plain)();
            if (auto* withInt = std::get_if<WithInt>(&handler)) (receiver->**withInt)(number);
            if (auto* withText = std::get_if<WithText>(&handler)) (receiver->**withText)(text);
        };
    }
};

} // namespace engine
