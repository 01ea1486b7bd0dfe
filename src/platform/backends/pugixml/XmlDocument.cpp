// The XML document on pugixml.

#include "platform/xml/XmlDocument.h"

#include <pugixml.hpp>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Handles are pugixml's own node pointers, so this allocates nothing. A null handle gives
// pugixml's empty node, whose accessors answer with empty results; the methods below rely on that
// instead of testing for null.
pugi::xml_node Node(void* handle) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(handle));
}

// An empty pugixml node has a null internal pointer, so a failed search or a step past the last
// sibling comes out as a null XmlNode.
XmlNode Wrap(pugi::xml_node node) {
    return XmlNode(node.internal_object());
}

bool IsText(pugi::xml_node node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// How deep the elements below `top` go, walked without recursion; stops counting past `limit`.
int DepthBelow(pugi::xml_node top, int limit) {
    int depth = 0, deepest = 0;
    pugi::xml_node node = top.first_child();
    if (node) depth = 1;
    // Stopping once deepest passes limit keeps the result at limit + 1 at most, which is all Parse
    // needs to refuse the document.
    while (node && deepest <= limit) {
        if (node.type() == pugi::node_element) deepest = std::max(deepest, depth);
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // Climbs to the nearest ancestor with a sibling still to visit; testing for top first
        // keeps the walk inside the subtree.
        while (node != top && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node == top) break;
        node = node.next_sibling();
    }
    return deepest;
}

} // namespace

std::string XmlNode::Name() const {
    return IsElement() ? Node(Handle).name() : std::string();
}

bool XmlNode::IsElement() const {
    return Node(Handle).type() == pugi::node_element;
}

bool XmlNode::HasChildNodes() const {
    return static_cast<bool>(Node(Handle).first_child());
}

XmlNodeList XmlNode::ChildNodes() const {
    return XmlNodeList(*this);
}

// Looks at direct children only and compares the whole name, prefix included: x:a does not match
// a.
XmlNode XmlNode::FirstChildElement(std::string_view name) const {
    for (pugi::xml_node child = Node(Handle).first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && name == child.name()) return Wrap(child);
    return {};
}

// Joins text and CDATA in document order: text x, a child element holding y, then text z give xyz.
std::string XmlNode::InnerText() const {
    // Walked without recursion, so a deeply nested document cannot exhaust the stack.
    pugi::xml_node top = Node(Handle);
    if (!top) return {};
    if (IsText(top)) return top.value();
    std::string text;
    pugi::xml_node node = top.first_child();
    while (node) {
        if (IsText(node)) text += node.value();
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != top && !node.next_sibling())
            node = node.parent();
        if (!node || node == top) break;
        node = node.next_sibling();
    }
    return text;
}

// The document node is hidden as null, so a walk upwards ends at the root element.
XmlNode XmlNode::ParentNode() const {
    pugi::xml_node parent = Node(Handle).parent();
    return parent.type() == pugi::node_document ? XmlNode() : Wrap(parent);
}

XmlNode XmlNode::NextSibling() const {
    return Wrap(Node(Handle).next_sibling());
}

// Removal frees the child with its whole subtree, so handles to those nodes must not be used
// afterwards.
bool XmlNode::RemoveChild(const XmlNode& child) {
    if (!child || child.ParentNode() != *this) return false;
    return Node(Handle).remove_child(Node(child.Handle));
}

std::size_t XmlNodeList::Count() const {
    std::size_t count = 0;
    for (pugi::xml_node child = Node(Parent.Native()).first_child(); child; child = child.next_sibling())
        ++count;
    return count;
}

// Walks from the first child on each call, so a loop by index takes quadratic time. An index past
// the end gives a null node.
XmlNode XmlNodeList::Item(std::size_t index) const {
    pugi::xml_node child = Node(Parent.Native()).first_child();
    for (; child && index > 0; --index)
        child = child.next_sibling();
    return Wrap(child);
}

struct XmlDocument::Impl {
    pugi::xml_document Document;
};

XmlDocument::XmlDocument() : Content(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;

// load_buffer works on its own copy of text and discards the earlier tree first, so old handles
// die even when parsing fails.
bool XmlDocument::Parse(std::string_view text) {
    pugi::xml_parse_result result =
        Content->Document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result || !Content->Document.document_element() ||
        DepthBelow(Content->Document, MaxDepth) > MaxDepth) {
        // pugixml can keep a partly built tree after an error; the reset makes Root give a null
        // node instead.
        Content->Document.reset();
        return false;
    }
    return true;
}

XmlNode XmlDocument::Root() const {
    return Wrap(Content->Document.document_element());
}

} // namespace engine
