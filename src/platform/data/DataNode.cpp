/*
 * Turns keyed lookups in one parsed JSON tree into typed fields, and words the issues for values
 * that do not fit. Read, Child and Items start with Find, which marks the value as read before its
 * type is tested; a value that fails goes to Report, which adds the issue through Document::Add.
 * Nodes derived from one another share the Document, so marks and issues gather there even through
 * const methods. Values are known by their addresses, so the tree must not change while nodes or
 * marks are in use.
 */
#include "platform/data/DataNode.h"

#include "platform/data/DataDocument.h"

#include <sstream>

namespace engine {
namespace {

using nlohmann::json;

// The stream's default of six significant digits hides the noise of a float widened to double: a
// limit of 0.1f shows as 0.1. A long number is rounded, 1234567 to 1.23457e+06.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

constexpr std::size_t ShownLength = 40; // characters of a value an issue shows

std::string Quoted(const std::string& text) {
    // Only the start of a long text is quoted; a cut in a character is replaced, not thrown.
    return json(text.substr(0, ShownLength)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Writes the start of the value, stopping once there is more than an issue shows; a large or
// deep value costs no more than its first few members.
void Excerpt(const json& value, std::string& out) {
    if (value.is_string()) {
        out += Quoted(value.get_ref<const std::string&>());
    } else if (value.is_array() || value.is_object()) {
        out += value.is_array() ? '[' : '{';
        bool first = true;
        // `out` is shared by the nested calls, so its length stops every level at once. A list of
        // a thousand ones stops after 21 of them, at 42 characters; Shown() then cuts the text to
        // 37 and three dots.
        for (auto it = value.begin(); it != value.end() && out.size() <= ShownLength; ++it, first = false) {
            if (!first) out += ',';
            if (value.is_object()) out += Quoted(it.key()) + ':';
            Excerpt(*it, out);
        }
        out += value.is_array() ? ']' : '}';
    } else {
        out += value.dump();
    }
}

// A short excerpt of what the file holds, for the issue.
std::string Shown(const json& value) {
    std::string text;
    Excerpt(value, text);
    return text.size() > ShownLength ? text.substr(0, ShownLength - 3) + "..." : text;
}

// Both ends are allowed. The test is made in double, before the value is narrowed to the field's
// type, so 1e300 is refused rather than converted.
bool InRange(const json& value, double low, double high) {
    return value.is_number() && value.get<double>() >= low && value.get<double>() <= high;
}

bool AreNumbers(const json& value, std::size_t count, double low, double high) {
    if (!value.is_array() || value.size() != count) return false;
    for (const json& v : value)
        if (!InRange(v, low, high)) return false;
    return true;
}

std::string Within(double low, double high) {
    return "from " + Number(low) + " to " + Number(high);
}

// The path as an issue shows it: printable, and its start and end when it is long.
std::string ShownPath(const std::string& path) {
    // Half is 60, so a path of 200 characters loses its middle 80 and shows as 60, three dots and
    // 60.
    constexpr std::size_t Half = DataNode::Document::MaxShownPath / 2;
    std::string shown = path.size() <= DataNode::Document::MaxShownPath
                            ? path
                            : path.substr(0, Half) + "..." + path.substr(path.size() - Half);
    // The cast matters where char is signed: bytes from 0x80 up would be negative there, and every
    // UTF-8 letter outside ASCII would turn into question marks.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return shown;
}

} // namespace

void DataNode::Document::Add(const std::string& path, const std::string& what) {
    // Issues 1 to 100 are stored, the next call stores the closing note as entry 101, and later
    // calls add nothing.
    if (Issues.size() > MaxIssues) return;
    if (Issues.size() == MaxIssues) {
        Issues.push_back(Source + ": has more issues than are listed here");
        return;
    }
    Issues.push_back(Source + ": " + (path.empty() ? "the file" : ShownPath(path)) + " " + what);
}

bool DataNode::Has(const std::string& key) const {
    // Looking with Has() or TypeOf() leaves no read mark, so a key that is only tested still
    // counts as unread.
    return Value && Document::Json(Value).contains(key);
}

DataType DataNode::TypeOf(const std::string& key) const {
    if (!Has(key)) return DataType::Missing;
    // The const operator[] must not be given a missing key, hence the Has() test first.
    const json& v = Document::Json(Value)[key];
    if (v.is_boolean()) return DataType::Flag;
    if (v.is_number()) return DataType::Number;
    if (v.is_string()) return DataType::Text;
    if (v.is_array()) return DataType::List;
    if (v.is_object()) return DataType::Object;
    return DataType::Null;
}

DataNode DataNode::Named(std::string path) const {
    // The name is stored under the value's address, where the search for unread keys finds it.
    // Nodes made earlier keep their old path; children taken from the returned node start with the
    // new one.
    if (Value) Doc->Names[static_cast<const json*>(Value)] = path;
    return DataNode(Doc, Value, std::move(path));
}

std::vector<std::string> DataNode::Keys() const {
    std::vector<std::string> keys;
    if (!Value) return keys;
    // Listing marks nothing as read; each key still has to be read through the node.
    for (auto it = Document::Json(Value).begin(); it != Document::Json(Value).end(); ++it)
        keys.push_back(it.key());
    return keys;
}

std::string DataNode::PathOf(const std::string& key) const {
    return Where.empty() ? key : Where + "." + key;
}

const void* DataNode::Find(const std::string& key) const {
    if (!Value) return nullptr;
    const json& object = Document::Json(Value);
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    // Marked whatever its type, so a value of the wrong type gets its own issue and is not
    // reported again as an unknown setting.
    Doc->Read.insert(&*it);
    return &*it;
}

bool DataNode::Require(const std::string& key, const std::string& expected) const {
    if (Has(key)) return true;
    // An absent child still has its Document and path, so the issue can name "body.mass" when
    // "body" itself is missing. A default-made node has no Document and only returns false.
    if (Doc) Doc->Add(PathOf(key), "is missing; it should be " + expected);
    return false;
}

void DataNode::Report(const std::string& key, const std::string& expected) const {
    // Find() returns nullptr for a node without a value, so this comes safely before the test of
    // Doc. A missing key leaves out the "found" part.
    const void* value = Find(key);
    if (!Doc) return;
    std::string found = value ? " (found " + Shown(Document::Json(value)) + ")" : "";
    Doc->Add(PathOf(key), "should be " + expected + found);
}

DataNode DataNode::Child(const std::string& key) const {
    const void* value = Find(key);
    // A missing child is no issue here; whoever needs it calls Require().
    if (!value) return DataNode(Doc, nullptr, PathOf(key));
    if (!Document::Json(value).is_object()) {
        Report(key, "an object");
        return DataNode(Doc, nullptr, PathOf(key));
    }
    return DataNode(Doc, value, PathOf(key));
}

std::vector<DataNode> DataNode::Items(const std::string& key, std::size_t maxCount) const {
    std::vector<DataNode> items;
    const void* value = Find(key);
    if (!value) return items;
    const json& list = Document::Json(value);
    // The count is tested before any element is looked at. One element that is not an object
    // refuses the whole list, while an empty list gives no items and no issue.
    bool ok = list.is_array() && list.size() <= maxCount;
    for (std::size_t i = 0; ok && i < list.size(); ++i)
        ok = list[i].is_object();
    if (!ok) {
        Report(key, "a list of at most " + std::to_string(maxCount) + " objects");
        return items;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Without this mark the unread-key search would not enter the item, and misspelt keys
        // inside it would go unnoticed.
        Doc->Read.insert(&list[i]);
        items.push_back(DataNode(Doc, &list[i], PathOf(key) + "[" + std::to_string(i) + "]"));
    }
    return items;
}

bool DataNode::Read(const std::string& key, float& field, float low, float high) const {
    const void* value = Find(key);
    if (!value) return false;
    // An explicit null is found, so unlike a missing key it fails here and makes an issue.
    if (!InRange(Document::Json(value), low, high)) {
        Report(key, "a number " + Within(low, high));
        return false;
    }
    field = Document::Json(value).get<float>();
    return true;
}

bool DataNode::Read(const std::string& key, int& field, int low, int high) const {
    const void* value = Find(key);
    if (!value) return false;
    const json& v = Document::Json(value);
    // The parser stores 3.0 as a floating-point number, so it is refused here even though its
    // value is whole.
    if (!v.is_number_integer() || !InRange(v, low, high)) {
        Report(key, "a whole number " + Within(low, high));
        return false;
    }
    field = v.get<int>();
    return true;
}

bool DataNode::Read(const std::string& key, bool& field) const {
    const void* value = Find(key);
    if (!value) return false;
    if (!Document::Json(value).is_boolean()) {
        Report(key, "true or false");
        return false;
    }
    field = Document::Json(value).get<bool>();
    return true;
}

bool DataNode::Read(const std::string& key, std::string& field) const {
    const void* value = Find(key);
    if (!value) return false;
    const json& v = Document::Json(value);
    // The type is tested first because get_ref throws on a value that is not a string.
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
        Report(key, "a text that is not empty");
        return false;
    }
    field = v.get<std::string>();
    return true;
}

bool DataNode::Read(const std::string& key, Vector2& field, float low, float high) const {
    const void* value = Find(key);
    if (!value) return false;
    const json& v = Document::Json(value);
    // Passing means exactly two numbers, which makes the indexing below valid. With a high of 10,
    // [1, 99] is refused whole and neither part is written.
    if (!AreNumbers(v, 2, low, high)) {
        Report(key, "two numbers " + Within(low, high));
        return false;
    }
    field = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

bool DataNode::Read(const std::string& key, Vector3& field, float low, float high) const {
    const void* value = Find(key);
    if (!value) return false;
    const json& v = Document::Json(value);
    if (!AreNumbers(v, 3, low, high)) {
        Report(key, "three numbers " + Within(low, high));
        return false;
    }
    field = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

bool DataNode::Read(const std::string& key, std::vector<float>& field, float low, float high,
                    std::size_t maxCount) const {
    const void* value = Find(key);
    if (!value) return false;
    const json& v = Document::Json(value);
    // The length is limited before the elements are walked; AreNumbers then gets the list's own
    // size, so it only judges the elements. On success the old contents of `field` are replaced,
    // not added to.
    if (!v.is_array() || v.empty() || v.size() > maxCount || !AreNumbers(v, v.size(), low, high)) {
        Report(key, "a list of 1 to " + std::to_string(maxCount) + " numbers " + Within(low, high));
        return false;
    }
    field = v.get<std::vector<float>>();
    return true;
}

} // namespace engine
