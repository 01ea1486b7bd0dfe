/*
 * Lets tests check which lifecycle hooks the engine calls and in what order: each hook appends a
 * "label.hook" line to a journal the test owns. Update, FixedUpdate and LateUpdate write only on
 * their first call, so a long run does not flood the journal.
 */
#pragma once
// A component that records its lifecycle calls into a shared journal.

#include "platform/engine/GameObject.h"

#include <string>
#include <vector>

namespace testsupport {

class Spy : public engine::Component {
public:
    explicit Spy(std::vector<std::string>& journal, std::string label = "spy")
        : Journal(journal), Label(std::move(label)) {}

    int Updates = 0;
    int FixedUpdates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (Updates++ == 0) Note("Update");
    }
    void FixedUpdate() override {
        if (FixedUpdates++ == 0) Note("FixedUpdate");
    }
    void LateUpdate() override {
        if (!LateSeen) Note("LateUpdate");
        LateSeen = true;
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { Journal.push_back(Label + "." + hook); }
    // Held by reference, so the journal must outlive the spy, which still writes to it in
    // OnDestroy.
    std::vector<std::string>& Journal;
    std::string Label;
    bool LateSeen = false;
};

} // namespace testsupport
