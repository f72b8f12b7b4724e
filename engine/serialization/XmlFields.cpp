/*
 * Writes visited fields into a pugixml tree and reads them back, with members as child elements
 * and values as their text. Both visitors keep a stack of frames, one for each open record or
 * list, and a FieldPath that grows and shrinks with it to say where an error occurred. A
 * successful Begin call pushes a frame and the matching End call pops it, so the calls must pair
 * up. Inside a list, Element() chooses the item that the following calls work on. The reader
 * collects errors and goes on, leaving rejected values untouched.
 */
#include "engine/serialization/XmlFields.h"

#include "engine/serialization/FieldPath.h"
#include "engine/serialization/NumberText.h"

namespace engine {
namespace {

// Name of the list elements the writer makes. The reader accepts child elements of a list under
// any name.
constexpr const char* kItem = "item";

// Element names are member names; an unnamed member outside a list still needs a name.
std::string ElementName(std::string_view name) {
    return name.empty() ? kItem : std::string(name);
}

// The element's own text (all its text and CDATA children), or false when it holds elements.
bool TextOf(pugi::xml_node node, std::string& out) {
    out.clear();
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) return false;
        // Comments are passed over and the pieces around them joined, so 1<!-- x -->2 gives "12".
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
    }
    return true;
}

// Keeps error messages short: a text of 41 bytes is shown as its first 40 and an ellipsis.
std::string Quoted(const std::string& text) {
    constexpr size_t kShown = 40;
    if (text.size() <= kShown) return '"' + text + '"';
    return '"' + text.substr(0, kShown) + "...\"";
}

}  // namespace

// ---- Writer ------------------------------------------------------------------------------------

struct XmlFieldWriter::Impl {
    // One open record or list. ownLength is the path length just after opening, where a list
    // attaches its element index; restoreLength is the length to go back to on closing, which
    // drops the name and index together.
    struct Frame {
        pugi::xml_node node;
        bool isList;
        pugi::xml_node element;  // the current <item> of a list
        size_t restoreLength;
        size_t ownLength;
    };

    // The root frame is never popped, so back() is always valid.
    std::vector<Frame> frames;
    FieldPath path;

    explicit Impl(pugi::xml_node root) { frames.push_back({root, false, {}, 0, 0}); }

    // The element a member of that name is written into (the current item inside a list).
    pugi::xml_node Target(std::string_view name) {
        Frame& top = frames.back();
        if (top.isList) {
            if (!top.element) top.element = top.node.append_child(kItem);
            return top.element;
        }
        std::string element = ElementName(name);
        pugi::xml_node existing = top.node.child(element.c_str());
        if (existing) {
            // A name written twice keeps one element holding the later content. Attributes stay,
            // as only children are removed.
            existing.remove_children();
            return existing;
        }
        return top.node.append_child(element.c_str());
    }

    void SetText(std::string_view name, const std::string& text) {
        pugi::xml_node node = Target(name);
        if (!text.empty()) node.text().set(text.c_str());  // an empty value is an empty element
    }

    void Open(std::string_view name, bool isList) {
        pugi::xml_node node = Target(name);
        // Within a list, Element() has already put the index on the path, so no name is added.
        // This must be read before the push below, while back() is still the parent.
        size_t restore = frames.back().isList ? path.Length() : path.Push(name);
        frames.push_back({node, isList, {}, restore, path.Length()});
    }

    void Close() {
        if (frames.size() <= 1) return;
        path.Restore(frames.back().restoreLength);
        frames.pop_back();
    }
};

XmlFieldWriter::XmlFieldWriter(pugi::xml_node root) : impl_(std::make_shared<Impl>(root)) {}

void XmlFieldWriter::Field(std::string_view name, bool& value) {
    impl_->SetText(name, value ? "true" : "false");
}
void XmlFieldWriter::Field(std::string_view name, int& value) {
    impl_->SetText(name, std::to_string(value));
}
void XmlFieldWriter::Field(std::string_view name, std::int64_t& value) {
    impl_->SetText(name, std::to_string(value));
}
void XmlFieldWriter::Field(std::string_view name, float& value) {
    impl_->SetText(name, NumberText::FormatFloat(value));
}
void XmlFieldWriter::Field(std::string_view name, double& value) {
    impl_->SetText(name, NumberText::FormatDouble(value));
}
void XmlFieldWriter::Field(std::string_view name, std::string& value) {
    impl_->SetText(name, value);
}

bool XmlFieldWriter::BeginRecord(std::string_view name) {
    impl_->Open(name, false);
    return true;
}
void XmlFieldWriter::EndRecord() {
    impl_->Close();
}

// The count is not stored; the reader finds it by counting child elements. A list without elements
// leaves an empty element behind.
bool XmlFieldWriter::BeginList(std::string_view name, size_t&) {
    impl_->Open(name, true);
    return true;
}

void XmlFieldWriter::Element(size_t index) {
    Impl::Frame& top = impl_->frames.back();
    if (!top.isList) return;
    // Elements are visited in order; each Element() starts the next <item>.
    top.element = top.node.append_child(kItem);
    impl_->path.SetIndex(top.ownLength, index);
}

void XmlFieldWriter::EndList() {
    impl_->Close();
}

void XmlFieldWriter::Reference(std::string_view name, std::unique_ptr<ReferenceField> field) {
    // No field is written as 0, the id the reader binds to null.
    impl_->SetText(name, std::to_string(field ? field->ReferencedId() : 0));
}

std::string XmlFieldWriter::Path() const {
    return impl_->path.Current();
}

// ---- Reader ------------------------------------------------------------------------------------

struct XmlFieldReader::Impl {
    struct Frame {
        pugi::xml_node node;
        bool isList;
        // The child elements of a list, gathered on opening so that Element() can look them up by
        // index.
        std::vector<pugi::xml_node> items;
        pugi::xml_node element;
        size_t restoreLength;
        size_t ownLength;
    };

    ReferenceResolver* resolver;
    FieldPath path;
    std::vector<Frame> frames;
    std::vector<std::string> errors;

    Impl(pugi::xml_node root, ReferenceResolver* r, std::string prefix)
        : resolver(r), path(std::move(prefix)) {
        frames.push_back({root, false, {}, {}, 0, path.Length()});
    }

    // Gives an empty node for a missing member, which callers treat as "leave the value alone".
    // With duplicate names the first element counts. Inside a list the name is ignored and the
    // current item is returned.
    pugi::xml_node Find(std::string_view name) const {
        const Frame& top = frames.back();
        if (top.isList) return top.element;
        return top.node.child(ElementName(name).c_str());
    }

    void AddError(std::string_view name, const std::string& problem) {
        errors.push_back(path.Member(name) + ": " + problem);
    }

    // The text of member `name`; false when it is missing or holds elements (an error then).
    bool Text(std::string_view name, std::string& out) {
        pugi::xml_node node = Find(name);
        if (!node) return false;
        if (!TextOf(node, out)) {
            AddError(name, "expected a value, found nested elements");
            return false;
        }
        return true;
    }

    // Parses into a temporary, so a failed parse leaves `value` as it was. For an int, " +5 "
    // reads as 5, while "12x" and an empty element are errors.
    template <typename T>
    void ReadValue(std::string_view name, T& value, bool (*parse)(std::string_view, T&),
                   const char* expected) {
        std::string text;
        if (!Text(name, text)) return;
        T read{};
        if (!parse(text, read)) {
            AddError(name, std::string("expected ") + expected + ", found " + Quoted(text));
            return;
        }
        value = read;
    }

    // Returns false without pushing a frame, so the caller must then skip the matching End call,
    // which would close the parent instead. For a list, <a>5</a> is an error, <a/> opens with no
    // items, and a missing element fails silently.
    bool Open(std::string_view name, bool isList) {
        pugi::xml_node node = Find(name);
        if (!node) return false;
        // White space between the children of a hand-indented file is not a value; other text is.
        bool hasElements = false;
        std::string text;
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element) hasElements = true;
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
        }
        if (!hasElements && text.find_first_not_of(" \t\r\n") != std::string::npos) {
            AddError(name, std::string(isList ? "expected a list" : "expected a record") + ", found " +
                               Quoted(text));
            return false;
        }
        // The name goes on the path only after the checks, since AddError() adds it to the
        // parent's path itself.
        size_t restore = frames.back().isList ? path.Length() : path.Push(name);
        Frame frame{node, isList, {}, {}, restore, path.Length()};
        if (isList) {
            for (pugi::xml_node child : node.children()) {
                if (child.type() == pugi::node_element) frame.items.push_back(child);
            }
        }
        frames.push_back(std::move(frame));
        return true;
    }

    void Close() {
        if (frames.size() <= 1) return;
        path.Restore(frames.back().restoreLength);
        frames.pop_back();
    }
};

XmlFieldReader::XmlFieldReader(pugi::xml_node root, ReferenceResolver* resolver, std::string pathPrefix)
    : impl_(std::make_shared<Impl>(root, resolver, std::move(pathPrefix))) {}

void XmlFieldReader::Field(std::string_view name, bool& value) {
    impl_->ReadValue<bool>(name, value, &NumberText::ParseBool, "true or false");
}
// 2147483648 is out of range for from_chars, so it is reported as an error and does not wrap
// around.
void XmlFieldReader::Field(std::string_view name, int& value) {
    impl_->ReadValue<int>(name, value, &NumberText::ParseInt, "a 32-bit integer");
}
void XmlFieldReader::Field(std::string_view name, std::int64_t& value) {
    impl_->ReadValue<std::int64_t>(name, value, &NumberText::ParseInt64, "a 64-bit integer");
}
void XmlFieldReader::Field(std::string_view name, float& value) {
    impl_->ReadValue<float>(name, value, &NumberText::ParseFloat, "a number");
}
void XmlFieldReader::Field(std::string_view name, double& value) {
    impl_->ReadValue<double>(name, value, &NumberText::ParseDouble, "a number");
}
// Text is taken as it stands, without trimming, and an empty element gives an empty string,
// matching what the writer leaves for one.
void XmlFieldReader::Field(std::string_view name, std::string& value) {
    std::string text;
    if (impl_->Text(name, text)) value = std::move(text);
}

bool XmlFieldReader::BeginRecord(std::string_view name) {
    return impl_->Open(name, false);
}
void XmlFieldReader::EndRecord() {
    impl_->Close();
}

bool XmlFieldReader::BeginList(std::string_view name, size_t& count) {
    if (!impl_->Open(name, true)) return false;
    // Set only when the list was opened; otherwise the caller's count stays unchanged.
    count = impl_->frames.back().items.size();
    return true;
}

void XmlFieldReader::Element(size_t index) {
    Impl::Frame& top = impl_->frames.back();
    if (!top.isList) return;
    // An index past the end selects an empty node, so the reads that follow behave as for a
    // missing member.
    top.element = index < top.items.size() ? top.items[index] : pugi::xml_node();
    impl_->path.SetIndex(top.ownLength, index);
}

void XmlFieldReader::EndList() {
    impl_->Close();
}

// A missing element leaves the reference as it is, whereas an id of 0 clears it at once. Other
// ids, negative ones included, go to the resolver.
void XmlFieldReader::Reference(std::string_view name, std::unique_ptr<ReferenceField> field) {
    if (!field) return;
    std::string text;
    if (!impl_->Text(name, text)) return;
    int id = 0;
    if (!NumberText::ParseInt(text, id)) {
        impl_->AddError(name, "expected a reference id, found " + Quoted(text));
        return;
    }
    if (id == 0) {
        field->Bind(nullptr);
        return;
    }
    if (impl_->resolver == nullptr) {
        impl_->AddError(name, "a reference needs a resolver");
        return;
    }
    // The resolver takes over the field. The path is passed as text because the reader's own path
    // changes as reading goes on.
    impl_->resolver->Defer(id, std::move(field), impl_->path.Member(name));
}

std::string XmlFieldReader::Path() const {
    return impl_->path.Current();
}

const std::vector<std::string>& XmlFieldReader::Errors() const {
    return impl_->errors;
}

}  // namespace engine
