#pragma once
// A parsed XML document and handles to its nodes, as the cross-promotion feed reads them. Node
// handles stay valid while their document lives and the node is not removed; an empty handle
// answers every question with "no" or an empty result. Comments and processing instructions
// are not kept; text made only of white space between elements is not kept either.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class XmlNodeList;

class XmlNode {
public:
    XmlNode() = default;
    explicit operator bool() const { return Handle != nullptr; }
    bool operator==(const XmlNode& other) const { return Handle == other.Handle; }

    // The element's name; empty for text nodes and empty handles.
    std::string Name() const;
    bool IsElement() const;
    bool HasChildNodes() const;
    // The children, as a live list: removing a child removes it from the list.
    XmlNodeList ChildNodes() const;
    // The first child element with this name; empty when none.
    XmlNode FirstChildElement(std::string_view name) const;
    // All text inside the node, in document order, as written (not trimmed).
    std::string InnerText() const;
    XmlNode ParentNode() const;
    // The next node under the same parent; empty after the last.
    XmlNode NextSibling() const;
    // Removes a child (and everything below it); false when it is not a child of this node.
    bool RemoveChild(const XmlNode& child);

    // Backend use: the library's own node.
    explicit XmlNode(void* handle) : Handle(handle) {}
    void* Native() const { return Handle; }

private:
    void* Handle = nullptr;
};

// The children of one node, read when asked: Count() and Item() walk the current children.
class XmlNodeList {
public:
    explicit XmlNodeList(XmlNode parent = {}) : Parent(parent) {}
    std::size_t Count() const;
    // The child at this index; empty when the index is past the end.
    XmlNode Item(std::size_t index) const;
    XmlNode Owner() const { return Parent; }

private:
    XmlNode Parent;
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // The deepest nesting of elements a document may have (the root is depth 1). Deeper
    // documents are refused: a feed needs four levels, and removing a node walks what is below it.
    static constexpr int MaxDepth = 32;

    // Replaces the content with the parsed text. False, leaving the document empty, when the
    // text is not a well-formed document with a root element, or is nested past MaxDepth.
    bool Parse(std::string_view text);
    // The root element; empty when the document is empty.
    XmlNode Root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> Content;
};

} // namespace engine
