/*
 * Implements the field visitor twice over a JSON tree: the writer builds the tree, and the reader
 * takes values out of an existing one. Both keep a stack of open records and lists whose top
 * decides where a name or element leads, and a dotted path that grows and shrinks with it. Each
 * successful Begin must be matched by its End, and a list element is selected with Element before
 * it is visited. The reader collects problems as texts and carries on, leaving the field concerned
 * as it was.
 */
#include "engine/serialization/JsonFields.h"

#include <cmath>
#include <limits>

#include "engine/serialization/FieldPath.h"
#include "engine/serialization/NumberText.h"

namespace engine {
namespace {

// "a string", "an object", ... for messages.
std::string Describe(const OrderedJson& value) {
    switch (value.type()) {
        case OrderedJson::value_t::null:
            return "null";
        case OrderedJson::value_t::object:
            return "an object";
        case OrderedJson::value_t::array:
            return "an array";
        case OrderedJson::value_t::string:
            return "a string";
        case OrderedJson::value_t::boolean:
            return "a boolean";
        case OrderedJson::value_t::number_integer:
        case OrderedJson::value_t::number_unsigned:
        case OrderedJson::value_t::number_float:
            return "a number";
        case OrderedJson::value_t::binary:
            return "binary data";
        case OrderedJson::value_t::discarded:
            return "nothing";
    }
    return "nothing";
}

// Reads an integer member into [min, max]; returns the error text, empty on success.
std::string ReadInteger(const OrderedJson& json, std::int64_t min, std::int64_t max, std::int64_t& out) {
    // Built only on failure; it quotes the number as the JSON library prints it.
    auto rangeError = [&] {
        return "expected an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", found " +
               json.dump();
    };
    // Must come before the signed test, which the library also answers with true for unsigned
    // numbers: 18446744073709551615 read as a signed value would turn into -1 and pass a 64-bit
    // range check.
    if (json.is_number_unsigned()) {
        auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(max)) return rangeError();
        out = static_cast<std::int64_t>(value);
        return {};
    }
    if (json.is_number_integer()) {
        auto value = json.get<std::int64_t>();
        if (value < min || value > max) return rangeError();
        out = value;
        return {};
    }
    if (json.is_number_float()) {
        // Other writers may write whole numbers as 5.0; those are accepted.
        double value = json.get<double>();
        // Infinity and NaN are refused here along with fractions: 5.0 passes, 5.5 does not.
        if (!std::isfinite(value) || value != std::trunc(value))
            return "expected an integer, found " + json.dump();
        // max + 1 is a power of two, exact as a double, unlike max itself for 64 bits.
        if (value < static_cast<double>(min) || value >= static_cast<double>(max) + 1.0) return rangeError();
        // The range check has to precede this cast, since converting a double outside the 64-bit
        // range is undefined. For an int field, 2147483647.0 gets here and 2147483648.0 is
        // refused.
        auto whole = static_cast<std::int64_t>(value);
        out = whole;
        return {};
    }
    return "expected a number, found " + Describe(json);
}

}  // namespace

// ---- Writer ------------------------------------------------------------------------------------

struct JsonFieldWriter::Impl {
    // One open record or list. The node pointers stay valid because new members and elements go
    // only into the innermost node, so the containers holding the open nodes do not grow
    // meanwhile.
    struct Frame {
        OrderedJson* node;
        bool isList;
        // Used by lists only: the element the next write goes to, 0 until Element() is called.
        size_t index;
        size_t restoreLength;  // path length before the frame's name
        size_t ownLength;      // path length with the frame's name
    };

    OrderedJson root = OrderedJson::object();
    std::vector<Frame> frames;
    FieldPath path;

    // The bottom frame points at the root member of this same object, so an Impl must not be
    // copied or moved; the writer holds it through a pointer.
    Impl() { frames.push_back({&root, false, 0, 0, 0}); }

    // Finds the place for the next value, creating it if needed: a new member starts as null, and
    // an index past the end of an array extends it. Inside a list the name is ignored. Writing the
    // same name twice replaces the first value.
    OrderedJson& Target(std::string_view name) {
        Frame& top = frames.back();
        if (top.isList) return (*top.node)[top.index];
        return (*top.node)[std::string(name)];
    }

    void Open(std::string_view name, OrderedJson value, bool isList) {
        OrderedJson& target = Target(name);
        target = std::move(value);
        // A list element adds no name, because Element() has already put its index in the path.
        // With "shelves[2]" current, opening the element's record keeps that path and closing it
        // returns to the same length.
        size_t restore = frames.back().isList ? path.Length() : path.Push(name);
        frames.push_back({&target, isList, 0, restore, path.Length()});
    }

    void Close() {
        if (frames.size() <= 1) return;  // unbalanced End: the root stays open
        path.Restore(frames.back().restoreLength);
        frames.pop_back();
    }
};

JsonFieldWriter::JsonFieldWriter() : impl_(std::make_shared<Impl>()) {}

void JsonFieldWriter::Field(std::string_view name, bool& value) {
    impl_->Target(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, int& value) {
    impl_->Target(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, std::int64_t& value) {
    impl_->Target(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, float& value) {
    // Non-finite numbers have no JSON form; the library writes them as null.
    impl_->Target(name) = NumberText::FloatAsShortDouble(value);
}
void JsonFieldWriter::Field(std::string_view name, double& value) {
    impl_->Target(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, std::string& value) {
    impl_->Target(name) = value;
}

bool JsonFieldWriter::BeginRecord(std::string_view name) {
    impl_->Open(name, OrderedJson::object(), false);
    return true;
}
void JsonFieldWriter::EndRecord() {
    impl_->Close();
}

bool JsonFieldWriter::BeginList(std::string_view name, size_t& count) {
    OrderedJson list = OrderedJson::array();
    // Reserves room without creating elements; they appear as they are written, so a count of 0
    // leaves an empty array.
    list.get_ref<OrderedJson::array_t&>().reserve(count);
    impl_->Open(name, std::move(list), true);
    return true;
}

void JsonFieldWriter::Element(size_t index) {
    Impl::Frame& top = impl_->frames.back();
    if (!top.isList) return;
    top.index = index;
    // Cutting back to the list's own length first removes the previous index: "shelves[2]" becomes
    // "shelves[3]", not "shelves[2][3]".
    impl_->path.SetIndex(top.ownLength, index);
}

void JsonFieldWriter::EndList() {
    impl_->Close();
}

void JsonFieldWriter::Reference(std::string_view name, std::unique_ptr<ReferenceField> field) {
    // A null field is written like a reference to nothing, as id 0.
    impl_->Target(name) = field ? field->ReferencedId() : 0;
}

std::string JsonFieldWriter::Path() const {
    return impl_->path.Current();
}

// Hands out the live tree, not a copy, so later writes show through the reference.
OrderedJson& JsonFieldWriter::Result() {
    return impl_->root;
}

// ---- Reader ------------------------------------------------------------------------------------

struct JsonFieldReader::Impl {
    // One open object or array of the document being read. The nodes belong to the caller's tree,
    // which must outlive the reader and stay unchanged while it is in use.
    struct Frame {
        const OrderedJson* node;
        bool isList;
        const OrderedJson* element;  // the current element of a list, null past its end
        size_t restoreLength;
        size_t ownLength;
    };

    ReferenceResolver* resolver;
    FieldPath path;
    std::vector<Frame> frames;
    std::vector<std::string> errors;

    Impl(const OrderedJson& root, ReferenceResolver* r, std::string prefix)
        : resolver(r), path(std::move(prefix)) {
        // The prefix stays in front of every path: with prefix "Shelf", member "capacity" is
        // reported as "Shelf.capacity". The restore length 0 is never applied, since Close() keeps
        // this bottom frame.
        frames.push_back({&root, false, nullptr, 0, path.Length()});
    }

    // The member (or current list element) of that name, null when missing.
    const OrderedJson* Find(std::string_view name) const {
        const Frame& top = frames.back();
        if (top.isList) return top.element;
        // A root that is not an object therefore reads as one with no members: no error is
        // recorded and the fields keep their values.
        if (!top.node->is_object()) return nullptr;
        auto it = top.node->find(name);
        return it == top.node->end() ? nullptr : &*it;
    }

    void AddError(std::string_view name, const std::string& problem) {
        // List elements come with an empty name, so the path alone, such as "shelves[2]", names
        // them.
        errors.push_back(path.Member(name) + ": " + problem);
    }

    // Missing and mistyped both give false, but only the second is an error. An explicit null
    // counts as mistyped: "expected an object, found null". On false no frame is pushed, so the
    // caller must not call the matching End.
    bool Open(std::string_view name, bool isList) {
        const OrderedJson* value = Find(name);
        if (value == nullptr) return false;
        if (isList ? !value->is_array() : !value->is_object()) {
            AddError(name, std::string(isList ? "expected an array, found " : "expected an object, found ") +
                               Describe(*value));
            return false;
        }
        size_t restore = frames.back().isList ? path.Length() : path.Push(name);
        // No element is selected yet; until Element() is called, lookups in the list find nothing.
        frames.push_back({value, isList, nullptr, restore, path.Length()});
        return true;
    }

    void Close() {
        if (frames.size() <= 1) return;
        path.Restore(frames.back().restoreLength);
        frames.pop_back();
    }

    template <typename T>
    void ReadInteger(std::string_view name, T& value) {
        const OrderedJson* json = Find(name);
        if (json == nullptr) return;
        std::int64_t read = 0;
        // The qualifier is needed: inside this struct the plain name means this member template,
        // which hides the function above.
        std::string problem =
            engine::ReadInteger(*json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), read);
        if (!problem.empty()) {
            AddError(name, problem);
            return;
        }
        // Nothing is lost in the cast, as the limits passed above are those of T itself.
        value = static_cast<T>(read);
    }
};

JsonFieldReader::JsonFieldReader(const OrderedJson& root, ReferenceResolver* resolver, std::string pathPrefix)
    : impl_(std::make_shared<Impl>(root, resolver, std::move(pathPrefix))) {}

void JsonFieldReader::Field(std::string_view name, bool& value) {
    const OrderedJson* json = impl_->Find(name);
    if (json == nullptr) return;
    // Numbers are not converted: 0 and 1 are errors here.
    if (!json->is_boolean()) {
        impl_->AddError(name, "expected a boolean, found " + Describe(*json));
        return;
    }
    value = json->get<bool>();
}

void JsonFieldReader::Field(std::string_view name, int& value) {
    impl_->ReadInteger(name, value);
}
void JsonFieldReader::Field(std::string_view name, std::int64_t& value) {
    impl_->ReadInteger(name, value);
}

void JsonFieldReader::Field(std::string_view name, float& value) {
    const OrderedJson* json = impl_->Find(name);
    if (json == nullptr) return;
    if (!json->is_number()) {
        impl_->AddError(name, "expected a number, found " + Describe(*json));
        return;
    }
    float read = 0;
    // The value goes through a local, so a number that does not fit a float leaves the field
    // untouched.
    if (!NumberText::NarrowToFloat(json->get<double>(), read)) {
        impl_->AddError(name, "expected a number in the range of a float, found " + json->dump());
        return;
    }
    value = read;
}

void JsonFieldReader::Field(std::string_view name, double& value) {
    const OrderedJson* json = impl_->Find(name);
    if (json == nullptr) return;
    if (!json->is_number()) {
        impl_->AddError(name, "expected a number, found " + Describe(*json));
        return;
    }
    // Integers are accepted too, but above 2^53 they may be rounded: 9007199254740993 is read as
    // 9007199254740992.
    value = json->get<double>();
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
    const OrderedJson* json = impl_->Find(name);
    if (json == nullptr) return;
    if (!json->is_string()) {
        impl_->AddError(name, "expected a string, found " + Describe(*json));
        return;
    }
    value = json->get_ref<const std::string&>();
}

bool JsonFieldReader::BeginRecord(std::string_view name) {
    return impl_->Open(name, false);
}
void JsonFieldReader::EndRecord() {
    impl_->Close();
}

bool JsonFieldReader::BeginList(std::string_view name, size_t& count) {
    if (!impl_->Open(name, true)) return false;
    // Set only once the array is open; on failure the caller's count keeps its value.
    count = impl_->frames.back().node->size();
    return true;
}

void JsonFieldReader::Element(size_t index) {
    Impl::Frame& top = impl_->frames.back();
    if (!top.isList) return;
    // An index past the end selects nothing instead of failing: in a list of 2, element 2 reads as
    // missing and its fields keep their values.
    top.element = index < top.node->size() ? &(*top.node)[index] : nullptr;
    impl_->path.SetIndex(top.ownLength, index);
}

void JsonFieldReader::EndList() {
    impl_->Close();
}

void JsonFieldReader::Reference(std::string_view name, std::unique_ptr<ReferenceField> field) {
    const OrderedJson* json = impl_->Find(name);
    if (json == nullptr || !field) return;
    std::int64_t id = 0;
    // Ids are limited to the int range because the resolver takes an int.
    std::string problem =
        ReadInteger(*json, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), id);
    if (!problem.empty()) {
        impl_->AddError(name,
                        json->is_number() ? problem : "expected a reference id, found " + Describe(*json));
        return;
    }
    // Id 0 clears the field at once and so works without a resolver, unlike other ids, whose
    // targets are bound later.
    if (id == 0) {
        field->Bind(nullptr);
        return;
    }
    if (impl_->resolver == nullptr) {
        impl_->AddError(name, "a reference needs a resolver");
        return;
    }
    // The resolver takes ownership of the field, and gets the full path now because the reader
    // will have moved on by the time the target is bound.
    impl_->resolver->Defer(static_cast<int>(id), std::move(field), impl_->path.Member(name));
}

std::string JsonFieldReader::Path() const {
    return impl_->path.Current();
}

const std::vector<std::string>& JsonFieldReader::Errors() const {
    return impl_->errors;
}

// With a resolver the hook may have to wait, as a container's entries can hold references that are
// not bound yet. Without one nothing is pending, so it runs at once.
void JsonFieldReader::AfterRecordRead(SerializationCallbacks& hooks) {
    if (impl_->resolver != nullptr)
        impl_->resolver->DeferAfterRead(hooks);
    else
        hooks.OnAfterDeserialize();
}

}  // namespace engine
