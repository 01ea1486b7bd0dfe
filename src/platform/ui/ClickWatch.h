#pragma once
// Told of every button click in its world, as a service: a recording of a drive takes the clicks
// down through it. A click lasts from Clicked to ClickEnded; what its listeners do in between
// follows from the click.

#include <functional>
#include <string>

namespace engine {

struct ClickWatch {
    std::function<void(const std::string& button)> Clicked;
    std::function<void()> ClickEnded;
};

} // namespace engine
