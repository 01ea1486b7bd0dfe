#pragma once
// A place inside a DataFile: an object, or an absent one that reads nothing. Each read takes a
// key and the field to fill: a missing key leaves the field as it is (its default); a value of
// the wrong type or out of range leaves it too, adds an issue to the file and returns false.
// Require() makes a key compulsory. Nodes are cheap views; the file owns the data.

#include "platform/engine/Math.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What a value of the file is, for readers that accept more than one form.
enum class DataType { Missing, Null, Flag, Number, Text, List, Object };

class DataNode {
public:
    struct Document; // the parsed file, its issues and the keys read so far

    DataNode() = default;

    // Whether this node is an object of the file (false for an absent or empty node).
    bool Exists() const { return Value != nullptr; }
    bool Has(const std::string& key) const;
    DataType TypeOf(const std::string& key) const;
    // Where this node is inside its file, as the issues name it ("body", "wheels.axles[1]").
    const std::string& Path() const { return Where; }
    // The same node, named differently in issues (a scene names objects by their names).
    DataNode Named(std::string path) const;
    // The keys of this object, in file order: for tables such as palettes and materials.
    std::vector<std::string> Keys() const;

    // An issue with the key missing: "it should be <expected>". Returns false when missing.
    bool Require(const std::string& key, const std::string& expected) const;
    // Records that the value under key is not what it should be.
    void Report(const std::string& key, const std::string& expected) const;

    // A nested object; absent (reads nothing) when missing, and an issue when not an object.
    DataNode Child(const std::string& key) const;
    // A list of objects, at most maxCount; an issue and no items when it is anything else.
    std::vector<DataNode> Items(const std::string& key, std::size_t maxCount = 100000) const;

    bool Read(const std::string& key, float& field, float low, float high) const;
    bool Read(const std::string& key, int& field, int low, int high) const;
    bool Read(const std::string& key, bool& field) const;
    // A non-empty string.
    bool Read(const std::string& key, std::string& field) const;
    // Two numbers (a Vector2) or three (a Vector3), each within low..high.
    bool Read(const std::string& key, Vector2& field, float low, float high) const;
    bool Read(const std::string& key, Vector3& field, float low, float high) const;
    // A list of 1 to maxCount numbers, each within low..high.
    bool Read(const std::string& key, std::vector<float>& field, float low, float high,
              std::size_t maxCount) const;
    // A string naming one of the choices.
    template <class E>
    bool ReadChoice(const std::string& key, E& field,
                    std::initializer_list<std::pair<const char*, E>> choices) const {
        return ReadChoice(key, field,
                          std::span<const std::pair<const char*, E>>(choices.begin(), choices.size()));
    }
    template <class E>
    bool ReadChoice(const std::string& key, E& field,
                    std::span<const std::pair<const char*, E>> choices) const {
        std::string name;
        if (!Has(key) || !Read(key, name)) return false;
        for (const auto& [text, value] : choices)
            if (name == text) {
                field = value;
                return true;
            }
        std::string expected = "one of";
        for (const auto& choice : choices)
            expected += std::string(" \"") + choice.first + "\"";
        Report(key, expected);
        return false;
    }

private:
    friend class DataFile;
    DataNode(std::shared_ptr<Document> doc, const void* value, std::string where)
        : Doc(std::move(doc)), Value(value), Where(std::move(where)) {}

    // The value under key, marked as read; nullptr when missing.
    const void* Find(const std::string& key) const;
    std::string PathOf(const std::string& key) const;

    std::shared_ptr<Document> Doc;
    const void* Value = nullptr; // a JSON object inside Doc; opaque outside the reader
    std::string Where;
};

} // namespace engine
