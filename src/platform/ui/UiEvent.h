#pragma once
// A list of listeners called together, as a button's click. Listeners may add or remove
// listeners while it runs; the change counts from the next call.

#include <functional>
#include <vector>

namespace engine {

class UiEvent {
public:
    using Listener = std::function<void()>;

    void AddListener(Listener listener) { Listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { Listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(Listeners.size()); }
    void Invoke() const {
        std::vector<Listener> calls = Listeners;
        for (auto& call : calls)
            if (call) call();
    }

private:
    std::vector<Listener> Listeners;
};

} // namespace engine
